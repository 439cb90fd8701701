/*
 * Exercises the modem dialler against a FakeSerialSystem that init builds fresh for each test with
 * two listed port names. Any window that opens one of those names writes into a FakePort, and the
 * tests inspect its written bytes, feed it replies and check whether it is open. Calls to
 * m_serial->pass with a span in milliseconds, such as ModemDial::kAnswerMs, move the windows past
 * their timeouts. The card dialler frmCaller and the dial pad frmCaller1 are checked for their AT,
 * ATX3 and ATDT sequence, for refusing text that cannot be dialled, for hang-up and for port
 * probing, while DialString::dialable is checked on its own. One test drops the fake for a
 * PtyModem pseudo-terminal with real timers, and the last checks the CardMainPage telephone
 * buttons through the Hooks::dialNumber hook.
 */
#include "FakeSerial.h"
#include "PtyModem.h"
#include "callerid/DialString.h"
#include "callerid/ModemDial.h"
#include "callerid/frmCaller.h"
#include "callerid/frmCaller1.h"
#include "cards/CardMainPage.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Each private slot runs between init and cleanup, so every test starts with a fresh fixture and a
// fresh fake serial system.
class tst_dialler : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialString_data();
    void dialString();
    void cardDiallerSendsPrefixAndNumber();
    void dialPadSendsTheTypedNumberOnly();
    void cardPhoneThatIsNotANumberIsRefused();
    void silentModemEndsTheDial();
    void noModemPort_data();
    void noModemPort();
    void hangUpClosesThePort();
    void modemTest_data();
    void modemTest();
    void dialPadOffersThePortsThatOpen();
    void dialPadTestsATypedPath_data();
    void dialPadTestsATypedPath();
    void cardDiallerOnAPseudoTerminal();
    void cardTelephoneButtonsDialTheirNumber();

private:
    // Clicks a child QToolButton found by object name; in these windows Label3 dials and Label4
    // hangs up.
    static void click(QWidget *w, const char *name);
    static void setSetting(const QString &key, const QString &value);
    [[nodiscard]] static QString setting(const QString &key);

    // Owned by the test and reset in cleanup; the pseudo-terminal test resets it early so that no
    // fake is in place.
    std::unique_ptr<FakeSerialSystem> m_serial;
};

namespace {

// This is the second of the names init lists, so it is index 1 in the pad's port combo when both
// ports open.
const QString kModem = QStringLiteral("/dev/ttyUSB0");

} // namespace

void tst_dialler::init()
{
    startFixture(Data::None);
    m_serial = std::make_unique<FakeSerialSystem>();
    // Tests may replace names or fill refused before they build a window, since the windows list
    // ports from here.
    m_serial->names = QStringList{"/dev/ttyS0", kModem};
}

void tst_dialler::cleanup()
{
    // Torn down in the reverse order of init, the fake first and then the fixture.
    m_serial.reset();
    finishFixture();
}

void tst_dialler::click(QWidget *w, const char *name)
{
    Support::child<QToolButton>(w, QString::fromLatin1(name))->click();
}

void tst_dialler::setSetting(const QString &key, const QString &value)
{
    // All dialler settings live in the "Settings" group, and setting() below reads from the same
    // group.
    Settings::set(QStringLiteral("Settings"), key, value);
}

QString tst_dialler::setting(const QString &key)
{
    // The default is a null QString, so an unset key compares unequal to any value a test stored.
    return Settings::get(QStringLiteral("Settings"), key, QString());
}

// Each row gives raw text, whether dialable accepts it, and the string it yields: blanks, dashes,
// brackets and dots drop out, a leading plus stays, and pause and wait letters are raised to
// capitals.
void tst_dialler::dialString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("dialled");

    QTest::newRow("digits") << "2101234567" << true << "2101234567";
    QTest::newRow("written with blanks and dashes") << "210 123-4567" << true << "2101234567";
    QTest::newRow("international with brackets")
        << "+30 (210) 12.34-567" << true << "+302101234567";
    // Commas, star and hash are kept, and w and p become W and P, so "0,,210w1*2#p" gives
    // "0,,210W1*2#P".
    QTest::newRow("pauses, waits and tones") << "0,,210w1*2#p" << true << "0,,210W1*2#P";
    QTest::newRow("empty") << "" << true << "";
    // The refused rows hold a semicolon, an AT command, a slash between two numbers, a carriage
    // return or non-Latin letters; these are characters that would otherwise reach the modem
    // inside the ATDT line.
    QTest::newRow("semicolon") << "210;H" << false << "";
    QTest::newRow("a modem command") << "ATH0" << false << "";
    QTest::newRow("two numbers") << "210 1234567 / 6971234567" << false << "";
    QTest::newRow("a line break") << "210\r123" << false << "";
    QTest::newRow("Greek letters") << "210 ΤΗΛ" << false << "";
}

void tst_dialler::dialString()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, dialled);
    // The result is an optional that is empty when the text is refused and otherwise holds the
    // normalised string.
    const auto d = DialString::dialable(text);
    QCOMPARE(d.has_value(), ok);
    // The value is read only when accepted, because dereferencing an empty optional is undefined.
    if (ok)
        QCOMPARE(*d, dialled);
}

// With Prefix "0" and text "210 1234567", the card shows "0210 1234567" but dials "02101234567":
// the prefix goes in front and the blank drops out.
void tst_dialler::cardDiallerSendsPrefixAndNumber()
{
    setSetting(QStringLiteral("ModemPort"), kModem);
    setSetting(QStringLiteral("Prefix"), QStringLiteral("0"));
    frmCaller w;
    w.setText1(QStringLiteral("210 1234567"));
    // With callNow set, show starts the call without a click, and the flag clears once the call is
    // up.
    w.setCallNow(true);
    w.show();
    // The port opens only after the event loop runs, so the test polls until it appears.
    QTRY_VERIFY(m_serial->on(kModem));
    FakePort *modem = m_serial->on(kModem);
    // Before dialling, the window sends AT and then ATX3, each ending in a carriage return, and
    // waits for a reply.
    QCOMPARE(modem->written, QByteArray("AT\rATX3\r"));
    QVERIFY(w.callUp());
    QVERIFY(!w.callNow());
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("Label3"))->text(),
             QStringLiteral("0210 1234567"));
    // One character is not an answer yet.
    modem->feed("\r");
    QCOMPARE(modem->written, QByteArray("AT\rATX3\r"));
    // Once the reply completes with OK, the dial line follows: ATDT, a space, the prefixed digits,
    // then ";H".
    modem->feed("\nOK\r\n");
    QCOMPARE(modem->written, QByteArray("AT\rATX3\rATDT 02101234567;H\r"));
    QVERIFY(w.dialling());
    // Dialling lasts ModemDial::kDialMs on the fake timers and then clears.
    m_serial->pass(ModemDial::kDialMs);
    QVERIFY(!w.dialling());
    // The call stays up, the port open, until the user hangs up.
    QVERIFY(w.callUp());
    QVERIFY(modem->isOpen());
    // The success path raises no message.
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_dialler::dialPadSendsTheTypedNumberOnly()
{
    setSetting(QStringLiteral("ModemPort"), kModem);
    setSetting(QStringLiteral("Prefix"), QStringLiteral("9"));
    frmCaller1 w;
    w.show();
    auto *number = Support::child<QLineEdit>(&w, QStringLiteral("Text1"));
    // The field accepts only dialable characters, so the letter, the blank and the plus in "21a0
    // ,5+" are dropped, leaving "210,5".
    Keys::typeInto(number, QStringLiteral("21a0 ,5+"));
    QCOMPARE(number->text(), QStringLiteral("210,5"));
    // The combo starts on the stored ModemPort when that port is among those listed.
    QCOMPARE(Support::child<QComboBox>(&w, QStringLiteral("Combo1"))->currentText(), kModem);
    // The click opens the port and writes AT and ATX3 at once, so the port can be looked up
    // straight after it.
    click(&w, "Label3");
    FakePort *modem = m_serial->on(kModem);
    QVERIFY(modem);
    modem->feed("OK");
    // A bare "OK" is enough here, and the pad dials the typed number without the stored prefix 9.
    QCOMPARE(modem->written, QByteArray("AT\rATX3\rATDT 210,5;H\r"));
    w.close();
    // The prefix goes back as it came.
    QCOMPARE(setting(QStringLiteral("Prefix")), QStringLiteral("9"));
    // Closing the pad also closes the modem port.
    QVERIFY(!modem->isOpen());
}

// Text such as "210;ATH" is refused before any port opens: the window hides, nothing is opened,
// and the message quotes the rejected text.
void tst_dialler::cardPhoneThatIsNotANumberIsRefused()
{
    setSetting(QStringLiteral("ModemPort"), kModem);
    frmCaller w;
    w.setText1(QStringLiteral("210;ATH"));
    w.setCallNow(true);
    w.show();
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(m_serial->opened.isEmpty());
    QVERIFY(m_home->ui().lastMessage().text.contains(QStringLiteral("210;ATH")));
}

void tst_dialler::silentModemEndsTheDial()
{
    setSetting(QStringLiteral("ModemPort"), kModem);
    frmCaller w;
    w.setText1(QStringLiteral("2101234567"));
    w.setCallNow(true);
    w.show();
    QTRY_VERIFY(m_serial->on(kModem));
    FakePort *modem = m_serial->on(kModem);
    // With no reply within kAnswerMs the attempt ends with exactly one message, the port closed
    // and both call flags cleared.
    m_serial->pass(ModemDial::kAnswerMs);
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Το Modem δεν απαντά. Η κλήση δεν έγινε.")});
    QCOMPARE(modem->written, QByteArray("AT\rATX3\r"));
    QVERIFY(!modem->isOpen());
    QVERIFY(!w.callUp());
    QVERIFY(!w.dialling());
    // A late answer dials nothing.
    modem->feed("OK\r\n");
    QCOMPARE(modem->written, QByteArray("AT\rATX3\r"));
}

void tst_dialler::noModemPort_data()
{
    QTest::addColumn<bool>("pad");
    QTest::newRow("dial pad") << true;
    QTest::newRow("card dialler") << false;
}

void tst_dialler::noModemPort()
{
    QFETCH(bool, pad);
    // Every listed name refuses to open, so the pad's combo is empty and the card cannot reach its
    // port.
    m_serial->refused = m_serial->names;
    // Held as a DialWindow so that the closing checks below cover both kinds of window.
    std::unique_ptr<DialWindow> w;
    if (pad) {
        w = std::make_unique<frmCaller1>();
        w->show();
        QCOMPARE(Support::child<QComboBox>(w.get(), QStringLiteral("Combo1"))->count(), 0);
        click(w.get(), "Label3");
    } else {
        // Kept as a frmCaller pointer for setText1 and setCallNow, while w owns the object.
        auto *card = new frmCaller;
        w.reset(card);
        card->setText1(QStringLiteral("2101234567"));
        card->setCallNow(true);
        card->show();
    }
    QTRY_VERIFY(!w->isVisible());
    // Both windows close with the same single message, and that message carries no icon.
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Δεν έχετε επιλέξει τη θύρα του Modem!")});
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::None);
}

void tst_dialler::hangUpClosesThePort()
{
    setSetting(QStringLiteral("ModemPort"), kModem);
    frmCaller1 w;
    w.show();
    // Nothing to hang up yet.
    click(&w, "Label4");
    // Either no port was ever opened, or the one opened is closed.
    QVERIFY(m_serial->on(kModem) == nullptr || !m_serial->on(kModem)->isOpen());
    Support::child<QLineEdit>(&w, QStringLiteral("Text1"))->setText(QStringLiteral("2101234567"));
    // Dialling opens the port and puts the call up before the modem has answered.
    click(&w, "Label3");
    FakePort *modem = m_serial->on(kModem);
    QVERIFY(modem && modem->isOpen());
    QVERIFY(w.callUp());
    // The covered handset does not dial twice.
    click(&w, "Label3");
    // The second click wrote nothing further.
    QCOMPARE(modem->written, QByteArray("AT\rATX3\r"));
    // Hanging up closes the port and clears both callUp and dialling.
    click(&w, "Label4");
    QVERIFY(!modem->isOpen());
    QVERIFY(!w.callUp());
    QVERIFY(!w.dialling());
    // A reply that arrives after hang-up sends no ATDT.
    modem->feed("OK");
    QCOMPARE(modem->written, QByteArray("AT\rATX3\r"));
}

// Only a reply that holds an upper-case OK counts as a modem; ModemPort then becomes the tested
// port, and otherwise it is "0".
void tst_dialler::modemTest_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("stored");

    QTest::newRow("OK") << QByteArray("AT\r\r\nOK\r\n") << "Βρέθηκε Modem!" << kModem;
    QTest::newRow("lower case only") << QByteArray("ok\r\n") << "Δεν Βρέθηκε Modem!"
                                     << "0";
    QTest::newRow("silence") << QByteArray() << "Δεν Βρέθηκε Modem!"
                             << "0";
}

void tst_dialler::modemTest()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, status);
    QFETCH(QString, stored);

    setSetting(QStringLiteral("ModemPort"), QStringLiteral("/dev/ttyS0"));
    frmCaller1 w;
    w.show();
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it by hand to start the probe.
    emit combo->activated(1);
    FakePort *modem = m_serial->on(kModem);
    QVERIFY(modem && modem->isOpen());
    QCOMPARE(modem->written, QByteArray("AT\r"));
    // ModemPort reads "0" while the probe runs, before any result is known.
    QCOMPARE(setting(QStringLiteral("ModemPort")), QStringLiteral("0"));
    if (!reply.isEmpty())
        modem->feed(reply);
    // Heard out to the third tick, even when the answer came at once.
    m_serial->pass(1000);
    m_serial->pass(1000);
    QVERIFY(w.testing());
    QCOMPARE(setting(QStringLiteral("ModemPort")), QStringLiteral("0"));
    // The probe ends on the third 1000 ms tick; only then are the status label, the stored port
    // and the closed port checked.
    m_serial->pass(1000);
    QVERIFY(!w.testing());
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("Label2"))->text(), status);
    QCOMPARE(setting(QStringLiteral("ModemPort")), stored);
    QVERIFY(!modem->isOpen());
}

// PortTests opens each listed name and returns those that opened, in listed order; /dev/ttyS1 is
// refused, so two of the three names remain and the combo holds those same two.
void tst_dialler::dialPadOffersThePortsThatOpen()
{
    m_serial->names = QStringList{"/dev/ttyS0", "/dev/ttyS1", kModem};
    m_serial->refused = QStringList{"/dev/ttyS1"};
    frmCaller1 w;
    const QStringList ports = w.PortTests();
    QCOMPARE(ports, (QStringList{"/dev/ttyS0", kModem}));
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    QCOMPARE(combo->count(), 2);
    // The probing leaves no port open.
    for (const auto &p : m_serial->ports)
        QVERIFY(!p || !p->isOpen());
}

// Each row types a path into the editable combo and confirms it with Return, keypad Enter or Tab;
// the by-id path is not among the listed names, while kModem is.
void tst_dialler::dialPadTestsATypedPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-Modem-if00");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("a stable device name, Enter") << byId << Qt::Key_Return << none;
    QTest::newRow("a stable device name, keypad Enter")
        << byId << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("a stable device name, Tab") << byId << Qt::Key_Tab << none;
    QTest::newRow("a listed port typed in, Enter") << kModem << Qt::Key_Return << none;
    QTest::newRow("a listed port typed in, Tab") << kModem << Qt::Key_Tab << none;
}

void tst_dialler::dialPadTestsATypedPath()
{
    QFETCH(QString, typed);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // A stored port the system does not list shows as typed.
    setSetting(QStringLiteral("ModemPort"), QStringLiteral("/dev/ttyACM7"));
    frmCaller1 w;
    w.show();
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    QCOMPARE(combo->currentText(), QStringLiteral("/dev/ttyACM7"));
    QVERIFY(combo->isEditable());
    // Any probing done while the window was built is counted, so only opens caused by the typing
    // are compared.
    const qsizetype probed = m_serial->opened.size();
    Keys::focus(combo);
    // Ctrl+A selects the shown text so the typed path replaces it.
    Keys::press(Qt::Key_A, Qt::ControlModifier);
    Keys::type(typed);
    Keys::press(key, modifiers);
    // Tested once, whichever key confirmed it.
    QCOMPARE(m_serial->opened.mid(probed), QStringList{typed});
    FakePort *modem = m_serial->on(typed);
    QVERIFY(modem && modem->isOpen());
    QCOMPARE(modem->written, QByteArray("AT\r"));
    // A full echo-and-OK reply, then kTestTicks ticks of 1000 ms, finish the probe.
    modem->feed("AT\r\r\nOK\r\n");
    for (int tick = 0; tick < frmCaller1::kTestTicks; ++tick)
        m_serial->pass(1000);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("Label2"))->text(),
             QStringLiteral("Βρέθηκε Modem!"));
    // A typed path that answers is stored as typed, even when the system never listed it.
    QCOMPARE(setting(QStringLiteral("ModemPort")), typed);
}

void tst_dialler::cardDiallerOnAPseudoTerminal()
{
    // The system's own serial port and timers this time.
    m_serial.reset();
    PtyModem modem;
    // ok() is false when no pseudo-terminal could be made, and the test stops here.
    QVERIFY(modem.ok());
    setSetting(QStringLiteral("ModemPort"), modem.device());
    setSetting(QStringLiteral("Prefix"), QStringLiteral("0"));
    frmCaller w;
    w.setText1(QStringLiteral("210-1234567"));
    w.setCallNow(true);
    w.show();
    // The real port delivers bytes asynchronously, so both exchanges are polled with QTRY_COMPARE.
    QTRY_COMPARE(modem.received(), QByteArray("AT\rATX3\r"));
    QVERIFY(modem.send("OK\r\n"));
    // The dash in "210-1234567" drops out and prefix 0 goes in front.
    QTRY_COMPARE(modem.received(), QByteArray("AT\rATX3\rATDT 02101234567;H\r"));
    QVERIFY(m_home->ui().messages().isEmpty());
}

// The telephone buttons are enabled only while Hooks::dialNumber is set, and a click passes the
// box text unchanged, blanks included.
void tst_dialler::cardTelephoneButtonsDialTheirNumber()
{
    {
        // Without the dialler the buttons have nothing to do.
        CardMainPage page(nullptr);
        QVERIFY(!Support::child<QPushButton>(&page, QStringLiteral("cmdTel_0"))->isEnabled());
    }
    QStringList dialled;
    // The lambda captures dialled by reference, so Hooks::reset has to run before dialled goes out
    // of scope.
    Hooks::dialNumber.set([&dialled](const QString &number) { dialled.append(number); });
    CardMainPage page(nullptr);
    auto *mobileButton = Support::child<QPushButton>(&page, QStringLiteral("cmdTel_0"));
    QVERIFY(mobileButton->isEnabled());
    // cmdTel_0 dials whatever is in Text7_11.
    Support::child<QLineEdit>(&page, QStringLiteral("Text7_11"))
        ->setText(QStringLiteral("697 1234567"));
    mobileButton->click();
    // The telephone beside an empty box dials nothing.
    Support::child<QPushButton>(&page, QStringLiteral("cmdTel_4"))->click();
    QCOMPARE(dialled, QStringList{QStringLiteral("697 1234567")});
    Hooks::reset();
}

// Supplies main, which creates the application and runs each private slot with init and cleanup
// around it.
QTEST_MAIN(tst_dialler)
#include "tst_dialler.moc"
