/*
 * Tests CallerLine, which reads caller identification from a modem on a serial port and passes
 * each number, or ΑΠΟΚΡΥΨΗ for a withheld caller, to Hooks::incomingCall. Each test installs a
 * FakeSerialSystem, so the ports and timers a line makes are fakes. A test stores a device in
 * Settings, switches the line on, feeds bytes as the modem would, and stands for quiet on the line
 * by firing the kQuietMs timer with pass. Numbers reach m_calls through the hook. Warnings,
 * message boxes, the command written at switch-on and the main window's menu ticks are checked
 * case by case.
 */
#include "FakeSerial.h"
#include "callerid/CallerId.h"
#include "callerid/CallerLine.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QRegularExpression>
#include <QTest>

using Chunks = QList<QByteArray>;

namespace {

// A chunk that stands for the line going quiet.
const QByteArray kPause = QByteArrayLiteral("<pause>");
// The text reported for a call without a number, whether the caller is withheld, "P" or "O".
const QString kWithheld = QStringLiteral("ΑΠΟΚΡΥΨΗ");

} // namespace

// Tests of CallerLine on the WindowFixture, which supplies the message list read through m_home.
class tst_callerline : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void takesTheNumber_data();
    void takesTheNumber();
    void callsArrivingDuringAnIdentificationFollowInOrder();
    void twoLinesKeepTheirOwnText();
    void switchOnTellsTheModemAndOffClosesThePort();
    void switchOnThatCannotGoOn_data();
    void switchOnThatCannotGoOn();
    void switchingOnDropsWaitingText();
    void menuTickFollowsTheLine();

private:
    // Stores the device under the line's own key and switches the line on, failing the test if it
    // does not come on.
    void switchOn(CallerLine &line, const QString &device);

    // Created in init and destroyed in cleanup. While it lives it is the serial system, so every
    // port and timer made meanwhile is a fake.
    std::unique_ptr<FakeSerialSystem> m_serial;
    // The numbers the incoming-call hook received, in order.
    QStringList m_calls;
};

void tst_callerline::init()
{
    startFixture();
    m_serial = std::make_unique<FakeSerialSystem>();
    m_calls.clear();
    // Every identified number lands in m_calls unless a test sets another hook.
    Hooks::incomingCall.set([this](const QString &number) { m_calls.append(number); });
}

void tst_callerline::cleanup()
{
    // Destroyed first, which uninstalls the fake system before the fixture finishes.
    m_serial.reset();
    finishFixture();
}

void tst_callerline::switchOn(CallerLine &line, const QString &device)
{
    Settings::set(QStringLiteral("Settings"), line.settingKey(), device);
    line.switchOn();
    QVERIFY(line.isOn());
}

void tst_callerline::takesTheNumber_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<QStringList>("numbers");
    // Candidates that are no call, each said in the log.
    QTest::addColumn<int>("refused");
    // Overlong lines dropped, each said in the log with its start.
    QTest::addColumn<QString>("dropped");

    // A ";" line ended by CR LF carries the number; the RING line before it brings no call.
    const QByteArray call = QByteArrayLiteral("RING\r\n;2101234567\r\n");
    QTest::newRow("ring and number in one piece")
        << Chunks{call} << QStringList{"2101234567"} << 0 << QString();
    // Each byte is its own read, so text must be kept across reads until a line ends.
    Chunks bytes;
    for (const char c : call)
        bytes.append(QByteArray(1, c));
    QTest::newRow("byte by byte") << bytes << QStringList{"2101234567"} << 0 << QString();
    // A ";" and nine digits could already be a number, yet the rest arriving makes one ten-digit
    // call, not two.
    QTest::newRow("nine digits, then the rest")
        << Chunks{";210123456", "7\r\n"} << QStringList{"2101234567"} << 0 << QString();
    QTest::newRow("line feed alone ends the line")
        << Chunks{";2101234567\n"} << QStringList{"2101234567"} << 0 << QString();
    // Quiet on the line ends a line that has no line end.
    QTest::newRow("no line end, then quiet")
        << Chunks{";2101234567", kPause} << QStringList{"2101234567"} << 0 << QString();
    // Eight digits ended by quiet are refused once, and the "67" after them is no call of its own.
    QTest::newRow("eight characters, then quiet, then the rest")
        << Chunks{";21012345", kPause, "67\r\n"} << QStringList{} << 1 << QString();
    // The same eight digits followed by more text, with no quiet between, wait and join it into
    // ten.
    QTest::newRow("eight characters wait for more")
        << Chunks{";21012345", "67", "\r\n"} << QStringList{"2101234567"} << 0 << QString();
    // A bare ";" line counts as withheld only once text follows it. The second chunk completes it,
    // and it still counts once.
    QTest::newRow("withheld: counts once nine characters stand behind")
        << Chunks{"RING\r\n;\r\nRING\r\n", "RING\r\n"} << QStringList{kWithheld} << 0 << QString();
    // A bare ";" followed by quiet reports nothing until the RING lines arrive after the pause.
    QTest::newRow("withheld: waits over a pause for more text")
        << Chunks{";\r\n", kPause, "RING\r\nRING\r\n"} << QStringList{kWithheld} << 0 << QString();
    // A ";" followed by P alone is withheld too.
    QTest::newRow("withheld: line ends at the second character")
        << Chunks{";P\r\nRING\r\n"} << QStringList{kWithheld} << 0 << QString();
    QTest::newRow("withheld beside a number")
        << Chunks{";\r\n;2101234567\r\n"} << QStringList{kWithheld, "2101234567"} << 0 << QString();
    QTest::newRow("number beside a withheld one")
        << Chunks{";2101234567\r\n;\r\n", "\r\nRING\r\n"} << QStringList{"2101234567", kWithheld}
        << 0 << QString();
    // The rows accept from nine digits (see the "three messages" row) up to fifteen digits with a
    // plus. Sixteen digits are refused.
    QTest::newRow("twelve digits: whole")
        << Chunks{";210123456789\r\n"} << QStringList{"210123456789"} << 0 << QString();
    QTest::newRow("international, with its plus")
        << Chunks{"RING\r\n;+302101234567\r\n"} << QStringList{"+302101234567"} << 0 << QString();
    QTest::newRow("international, with its zeros")
        << Chunks{";00302101234567\r\n"} << QStringList{"00302101234567"} << 0 << QString();
    QTest::newRow("fifteen digits and a plus")
        << Chunks{";+123456789012345\r\n"} << QStringList{"+123456789012345"} << 0 << QString();
    QTest::newRow("sixteen digits: no call")
        << Chunks{";1234567890123456\r\n"} << QStringList{} << 1 << QString();
    QTest::newRow("a plus inside: no call")
        << Chunks{";2101+234567\r\n"} << QStringList{} << 1 << QString();
    QTest::newRow("carriage returns and line feed trimmed")
        << Chunks{";2101234567\r\r\n"} << QStringList{"2101234567"} << 0 << QString();
    // A second ";", letters or a blank among the digits each make the whole line one refusal.
    QTest::newRow("a second semicolon inside the number: no call")
        << Chunks{";2101234567;6971234567\r\n"} << QStringList{} << 1 << QString();
    QTest::newRow("letters inside the digits: no call")
        << Chunks{";21012abc34567\r\n"} << QStringList{} << 1 << QString();
    QTest::newRow("letters inside the digits, then a call")
        << Chunks{";21012abc34567\r\nRING\r\n;6971234567\r\n"} << QStringList{"6971234567"} << 1
        << QString();
    QTest::newRow("a blank inside the digits: no call")
        << Chunks{";210 1234567\r\n"} << QStringList{} << 1 << QString();
    // A short candidate ended by its line end and then quiet is dropped without a log. The same
    // candidate is logged as refused once more text follows, and without a line end, quiet alone
    // logs it.
    QTest::newRow("short candidate waits and is no call")
        << Chunks{";12\r\n", kPause} << QStringList{} << 0 << QString();
    QTest::newRow("short candidate before a call")
        << Chunks{";12\r\n", kPause, "RING\r\n;2101234567\r\n"} << QStringList{"2101234567"} << 1
        << QString();
    QTest::newRow("short candidate without a line end, then quiet")
        << Chunks{";12", kPause} << QStringList{} << 1 << QString();
    // The length 14 is given so the NUL stays in: ";210" is 4 bytes, the NUL 1, "1234567" 7 and CR
    // LF 2.
    const QByteArray withNul(";210\0"
                             "1234567\r\n",
                             14);
    QTest::newRow("NUL bytes are dropped")
        << Chunks{withNul} << QStringList{"2101234567"} << 0 << QString();
    // Letters alone after ";" are refused and give nothing.
    QTest::newRow("no dial characters: nothing")
        << Chunks{";ABCDEFGHIJK\r\n"} << QStringList{} << 1 << QString();
    // A line over 256 characters is dropped and logged with its first ten characters. The call
    // after it still counts.
    QTest::newRow("overlong noise, then a call")
        << Chunks{QByteArray(1000, 'x') + ";1", "\r\nRING\r\n;2101234567\r\n"}
        << QStringList{"2101234567"} << 0 << QStringLiteral("xxxxxxxxxx");
    // Noise with no line end is dropped the same way once quiet comes, and the line reads normally
    // again after it.
    QTest::newRow("noise without end, quiet, then a call")
        << Chunks{QByteArray(5000, '9'), kPause, ";2101234567\r\n"} << QStringList{"2101234567"}
        << 0 << QStringLiteral("9999999999");
    QTest::newRow("two calls") << Chunks{"RING\r\n;2101234567\r\n", "RING\r\n", ";6971234567\r\n"}
                               << QStringList{"2101234567", "6971234567"} << 0 << QString();
    QTest::newRow("two messages in one read")
        << Chunks{"RING\r\n;2101234567\r\nRING\r\n;6971234567\r\n"}
        << QStringList{"2101234567", "6971234567"} << 0 << QString();
    QTest::newRow("three messages in one read, shortest line first")
        << Chunks{";210123456\r\n;2101234567\r\n;21012345678\r\n"}
        << QStringList{"210123456", "2101234567", "21012345678"} << 0 << QString();
    // The usual report of voice modems, as their users meet it.
    const auto report = [](const QByteArray &number, const QByteArray &name) {
        return QByteArray("RING\r\n\r\nDATE = 1214\r\nTIME = 1345\r\nNMBR = ") + number +
               "\r\nNAME = " + name + "\r\n\r\nRING\r\n";
    };
    QTest::newRow("report: number and name") << Chunks{report("2101234567", "PAPADOPOULOS")}
                                             << QStringList{"2101234567"} << 0 << QString();
    // "P" and "O" in NMBR are both reported as withheld.
    QTest::newRow("report: withheld (P)")
        << Chunks{report("P", "P")} << QStringList{kWithheld} << 0 << QString();
    QTest::newRow("report: unavailable (O)")
        << Chunks{report("O", "O")} << QStringList{kWithheld} << 0 << QString();
    QTest::newRow("report: international")
        << Chunks{report("+302101234567", "")} << QStringList{"+302101234567"} << 0 << QString();
    QTest::newRow("report: name first, no blanks around =")
        << Chunks{"RING\r\nNAME=KOSTAS\r\nDATE=1214\r\nTIME=1345\r\nNMBR=6971234567\r\n"}
        << QStringList{"6971234567"} << 0 << QString();
    QTest::newRow("report: without a name, line feeds only")
        << Chunks{"DATE = 1214\nTIME = 1345\nNMBR = 2101234567\n"} << QStringList{"2101234567"} << 0
        << QString();
    QTest::newRow("report: cut across reads")
        << Chunks{"DATE = 12", "14\r\nTIME = 1345\r\nNM", "BR = 21012", "34567", "\r\n"}
        << QStringList{"2101234567"} << 0 << QString();
    QTest::newRow("report: number without a line end, then quiet")
        << Chunks{"DATE = 1214\r\nNMBR = 2101234567", kPause} << QStringList{"2101234567"} << 0
        << QString();
    // Only the NMBR key counts; DDN_NMBR, though it ends in NMBR, gives no call.
    QTest::newRow("report: the dialled number is not the caller's")
        << Chunks{"DDN_NMBR = 2109999999\r\nNMBR = 2101234567\r\n"} << QStringList{"2101234567"}
        << 0 << QString();
    QTest::newRow("report: letters in the number: no call")
        << Chunks{"NMBR = 21012ABC\r\n"} << QStringList{} << 1 << QString();
    QTest::newRow("report and the ; form in one read")
        << Chunks{report("2101234567", "A") + ";6971234567\r\n"}
        << QStringList{"2101234567", "6971234567"} << 0 << QString();
    QTest::newRow("overlong line between two calls")
        << Chunks{";2101234567\r\n" + QByteArray(300, 'z') + "\r\n;6971234567\r\n"}
        << QStringList{"2101234567", "6971234567"} << 0 << QStringLiteral("zzzzzzzzzz");
    // "NMBR = " is 7 characters, and 249 blanks make 256, the longest line kept. Its blank number
    // is refused once, and the call after it counts.
    QTest::newRow("a line of 256 characters is kept")
        << Chunks{"NMBR = " + QByteArray(249, ' ') + "\r\n;2101234567\r\n"}
        << QStringList{"2101234567"} << 1 << QString();
}

void tst_callerline::takesTheNumber()
{
    QFETCH(Chunks, chunks);
    QFETCH(QStringList, numbers);
    QFETCH(int, refused);
    QFETCH(QString, dropped);
    // Each expected refusal is ignored once, and each must be registered before the line reads
    // anything.
    for (int i = 0; i < refused; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Αναγνώριση κλήσεων: «.*» δεν είναι αριθμός")));
    if (!dropped.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Αναγνώριση κλήσεων: γραμμή .* "
                                                               "αγνοήθηκε· αρχίζει «%1")
                                                    .arg(dropped)));
    // Any other warning from caller identification, such as an unexpected refusal or drop, fails
    // the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Αναγνώριση κλήσεων")));
    CallerLine line(1);
    switchOn(line, QStringLiteral("/dev/ttyUSB0"));
    FakePort *modem = m_serial->on(QStringLiteral("/dev/ttyUSB0"));
    for (const QByteArray &chunk : chunks) {
        // The pause marker is never fed. Instead it fires the timers of the quiet interval, as
        // that much silence would.
        if (chunk == kPause)
            m_serial->pass(CallerLine::kQuietMs);
        else
            modem->feed(chunk);
    }
    QCOMPARE(m_calls, numbers);
    // Nothing more comes out of a pause after the last chunk.
    m_serial->pass(CallerLine::kQuietMs);
    QCOMPARE(m_calls, numbers);
}

void tst_callerline::callsArrivingDuringAnIdentificationFollowInOrder()
{
    CallerLine line(1);
    switchOn(line, QStringLiteral("/dev/ttyUSB0"));
    FakePort *modem = m_serial->on(QStringLiteral("/dev/ttyUSB0"));
    // The first identification lets the next read in, as the call log's fill does.
    bool fed = false;
    Hooks::incomingCall.set([&](const QString &number) {
        m_calls.append(number);
        if (!fed) {
            fed = true;
            modem->feed(";6971234567\r\n");
        }
    });
    modem->feed(";2101234567\r\n;2107654321\r\n");
    QCOMPARE(m_calls, (QStringList{"2101234567", "2107654321", "6971234567"}));
}

void tst_callerline::twoLinesKeepTheirOwnText()
{
    CallerLine one(1);
    CallerLine two(2);
    switchOn(one, QStringLiteral("/dev/ttyS0"));
    switchOn(two, QStringLiteral("/dev/ttyS1"));
    FakePort *a = m_serial->on(QStringLiteral("/dev/ttyS0"));
    FakePort *b = m_serial->on(QStringLiteral("/dev/ttyS1"));
    a->feed(";21012");
    b->feed("RING\r\n;6971");
    a->feed("34567");
    b->feed("234567\r\n");
    a->feed("\r\n");
    QCOMPARE(m_calls, (QStringList{"6971234567", "2101234567"}));
}

void tst_callerline::switchOnTellsTheModemAndOffClosesThePort()
{
    CallerLine line(2);
    QList<bool> states;
    // Records every on and off the line reports.
    connect(&line, &CallerLine::stateChanged, this, [&states](bool on) { states.append(on); });
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort2"),
                  QStringLiteral("/dev/ttyACM0"));
    line.toggle();
    FakePort *modem = m_serial->on(QStringLiteral("/dev/ttyACM0"));
    QVERIFY(modem && modem->isOpen());
    QCOMPARE(modem->written, QByteArray("ATS82=76\r"));
    // Toggling off closes the port and writes nothing more.
    line.toggle();
    QVERIFY(!modem->isOpen());
    QCOMPARE(modem->written, QByteArray("ATS82=76\r"));
    QCOMPARE(states, (QList<bool>{true, false}));
    // Neither switch raised a message.
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_callerline::switchOnThatCannotGoOn_data()
{
    // setting is the stored ComPort before switch-on, and setupStores is what the set-up window
    // stores when it runs. An empty setupStores means the set-up must not run.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("setupStores");
    QTest::addColumn<bool>("dialUp");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("writesFail");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("on");

    const QString dev = QStringLiteral("/dev/ttyUSB0");
    // "0" means no port: the set-up runs, finds none, and the line stays off without a message.
    QTest::newRow("no port, set-up finds none") << "0"
                                                << "0" << false << false << false << "" << false;
    QTest::newRow("no port, set-up finds one")
        << "" << dev << false << false << false << "" << true;
    // "1000" is handled like no port and also sends the line to the set-up.
    QTest::newRow("old 1000 asks the set-up")
        << "1000" << dev << false << false << false << "" << true;
    // An active dial-up connection keeps the line off with a critical message.
    QTest::newRow("dial-up connection")
        << dev << "" << true << false << false
        << "Είστε συνδεμένοι στο INTERNET.\r\nΗ Αναγνώριση Κλήσεως δέν δουλεύει όταν το MODEM "
           "χρησιμοποίειται !!!"
        << false;
    // A device that does not open keeps the line off, with no message expected.
    QTest::newRow("port does not open") << dev << "" << false << true << false << "" << false;
    // A refused command gives a message naming the port and the line's number.
    QTest::newRow("command cannot be sent")
        << dev << "" << false << false << true
        << "Η θύρα /dev/ttyUSB0 δεν δέχτηκε την εντολή προς το modem. Η Αναγνώριση Κλήσεων 1 δεν "
           "ενεργοποιήθηκε."
        << false;
}

void tst_callerline::switchOnThatCannotGoOn()
{
    QFETCH(QString, setting);
    QFETCH(QString, setupStores);
    QFETCH(bool, dialUp);
    QFETCH(bool, refused);
    QFETCH(bool, writesFail);
    QFETCH(QString, message);
    QFETCH(bool, on);

    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"), setting);
    m_serial->dialUp = dialUp;
    m_serial->writesFail = writesFail;
    // The refused device is the one the setting names.
    if (refused)
        m_serial->refused.append(setting);
    CallerLine line(1);
    int setups = 0;
    // Stands in for the set-up window: it counts its runs and stores what the row says a user
    // would choose.
    line.setSetupWindow([&] {
        ++setups;
        Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"), setupStores);
    });
    line.switchOn();
    QCOMPARE(line.isOn(), on);
    QCOMPARE(setups, setupStores.isEmpty() ? 0 : 1);
    // The message as the window says it (the system's reason may follow).
    QCOMPARE(m_home->ui().messages().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QVERIFY2(m_home->ui().lastMessage().text.startsWith(message),
                 qPrintable(m_home->ui().lastMessage().text));
        QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    }
    // A line that did not come on holds no port.
    for (const auto &p : m_serial->ports)
        QVERIFY(!p || p->isOpen() == on);
}

void tst_callerline::switchingOnDropsWaitingText()
{
    CallerLine line(1);
    switchOn(line, QStringLiteral("/dev/ttyS0"));
    // Half a number waits in the line when it is switched off.
    m_serial->on(QStringLiteral("/dev/ttyS0"))->feed(";2101");
    line.switchOff();
    // Switching on again may make a new port; on() returns the one opened last.
    line.switchOn();
    // Had the waiting ";2101" been kept, these digits would complete a call. Neither they nor the
    // quiet after them give one.
    m_serial->on(QStringLiteral("/dev/ttyS0"))->feed("234567\r\n");
    m_serial->pass(CallerLine::kQuietMs);
    QVERIFY(m_calls.isEmpty());
}

void tst_callerline::menuTickFollowsTheLine()
{
    // Registers the caller-ID commands so the main window has the two menu items.
    CallerId::registerCommands();
    Hooks::incomingCall.set([this](const QString &number) { m_calls.append(number); });
    auto main = std::make_unique<MDIMain>();
    QAction *one = main->menuItem(QStringLiteral("mnuCallerID"));
    QAction *two = main->menuItem(QStringLiteral("mnuCallerID2"));
    QVERIFY(one->isEnabled() && two->isEnabled());

    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort2"),
                  QStringLiteral("/dev/ttyS1"));
    two->trigger();
    QVERIFY(two->isChecked());
    QVERIFY(!one->isChecked());
    m_serial->on(QStringLiteral("/dev/ttyS1"))->feed("RING\r\n;2101234567\r\n");
    QCOMPARE(m_calls, QStringList{"2101234567"});

    // A switch-on that cannot send its command leaves its item unticked.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"),
                  QStringLiteral("/dev/ttyS0"));
    m_serial->writesFail = true;
    one->trigger();
    QVERIFY(!one->isChecked());
    QCOMPARE(m_home->ui().messages().size(), 1);

    two->trigger();
    QVERIFY(!two->isChecked());
    QVERIFY(!m_serial->on(QStringLiteral("/dev/ttyS1"))->isOpen());
    // The main window goes before the hooks are reset.
    main.reset();
    Hooks::reset();
}

QTEST_MAIN(tst_callerline)
#include "tst_callerline.moc"
