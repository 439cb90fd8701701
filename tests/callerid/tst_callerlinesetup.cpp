#include "FakeSerial.h"
#include "callerid/frmOptions.h"
#include "callerid/frmOptions2.h"
#include "platform/Settings.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using Chunks = QList<QByteArray>;

class tst_callerlinesetup : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsPortsAndProbesThePick();
    void typedPathIsProbedOnce_data();
    void typedPathIsProbedOnce();
    void verdict_data();
    void verdict();
    void aPortThatDoesNotOpenSaysNothing();
    void aTypedPathThatIsNoDeviceIsSaid();
    void aNewPickClosesTheOldPort();
    void dialUpRefusesTheProbe();
    void lineTwoStoresItsOwnSetting();

private:
    // Emits activated itself, because QComboBox::setCurrentIndex does not send that signal, and
    // activated is what starts the probe.
    static void pick(frmOptions &w, int index);
    // Reads a port setting as a string, with ComPort as the default key. It returns "keep" until a
    // verdict writes something.
    [[nodiscard]] static QString setting(const QString &key = QStringLiteral("ComPort"));

    std::unique_ptr<FakeSerialSystem> m_serial;
};

void tst_callerlinesetup::init()
{
    startFixture(Data::None);
    // The fake lists two ports. Tests use index 0 for /dev/ttyS0 and index 1 for /dev/ttyUSB0.
    m_serial = std::make_unique<FakeSerialSystem>();
    m_serial->names = QStringList{"/dev/ttyS0", "/dev/ttyUSB0"};
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"), QStringLiteral("keep"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort2"), QStringLiteral("keep"));
}

void tst_callerlinesetup::cleanup()
{
    // Reset before finishFixture, so the fake system is gone before the fixture ends.
    m_serial.reset();
    finishFixture();
}

void tst_callerlinesetup::pick(frmOptions &w, int index)
{
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QString tst_callerlinesetup::setting(const QString &key)
{
    return Settings::get(QStringLiteral("Settings"), key, QString());
}

void tst_callerlinesetup::listsPortsAndProbesThePick()
{
    frmOptions w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Ρυθμίσεις #1"));
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("/dev/ttyUSB0"));
    // Index -1 means nothing is picked on show, so opening the window probes no port.
    QCOMPARE(combo->currentIndex(), -1);
    pick(w, 1);
    FakePort *modem = m_serial->on(QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(modem && modem->isOpen());
    // Only the pick opens the port. The probe writes ATI3 with a carriage return and nothing else.
    QCOMPARE(modem->written, QByteArray("ATI3\r"));
}

void tst_callerlinesetup::typedPathIsProbedOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("device");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-Modem-if00");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("a device the system does not list, Enter")
        << byId << byId << Qt::Key_Return << none;
    QTest::newRow("a device the system does not list, keypad Enter")
        << byId << byId << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("a device the system does not list, Tab") << byId << byId << Qt::Key_Tab << none;
    QTest::newRow("a listed port typed in, Enter") << "/dev/ttyS0"
                                                   << "/dev/ttyS0" << Qt::Key_Return << none;
    QTest::newRow("a listed port typed in, Tab") << "/dev/ttyS0"
                                                 << "/dev/ttyS0" << Qt::Key_Tab << none;
    // The blanks are trimmed, so " /dev/ttyACM0 " is opened and stored as "/dev/ttyACM0".
    QTest::newRow("blanks around the path") << " /dev/ttyACM0 "
                                            << "/dev/ttyACM0" << Qt::Key_Return << none;
}

void tst_callerlinesetup::typedPathIsProbedOnce()
{
    QFETCH(QString, typed);
    QFETCH(QString, device);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    frmOptions w;
    w.show();
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    QVERIFY(combo->isEditable());
    QVERIFY(combo->currentText().isEmpty());
    Keys::typeInto(combo->lineEdit(), typed);
    Keys::press(key, modifiers);
    // Leaving the box, or coming back and leaving again, asks nothing more.
    Keys::focus(combo);
    combo->clearFocus();
    // Joining every opened path with spaces shows exactly one open. A second probe on focus out
    // would give "device device".
    QCOMPARE(m_serial->opened.join(QLatin1Char(' ')), device);
    FakePort *modem = m_serial->on(device);
    QCOMPARE(modem->written, QByteArray("ATI3\r"));
    // No OK follows the identification, yet the stored path shows that one complete identification
    // line is enough for a verdict.
    modem->feed("ATI3\r\r\nSoftware Version 2.1 USR 56K Faxmodem\r\n");
    QCOMPARE(setting(), device);
    // The typed path does not join the system's list.
    QCOMPARE(combo->count(), 2);
}

void tst_callerlinesetup::aTypedPathThatIsNoDeviceIsSaid()
{
    // As long as the system's names of USB modems run.
    const QString typo = QStringLiteral(
        "/dev/serial/by-id/usb-U.S.Robotics_USR5637_56K_Faxmodem_5637_0000001-if00-port0-typo");
    // The fake reports this path as missing, so confirming it must not try to open anything.
    m_serial->absent << typo;
    frmOptions w;
    w.show();
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    Keys::typeInto(combo, typo);
    Keys::press(Qt::Key_Return);
    QVERIFY(m_serial->opened.isEmpty());
    auto *line = Support::child<QLabel>(&w, QStringLiteral("Label6"));
    // The label may carry zero-width spaces as break points inside the long path. They are removed
    // before comparing the words.
    QCOMPARE(line->text().remove(QChar(0x200B)),
             QStringLiteral("Η θύρα «%1» δεν υπάρχει.").arg(typo));
    // Said whole: wrapped within the line, the line within the window.
    QVERIFY(line->wordWrap());
    // heightForWidth at the label's own width must fit its height, or the last wrapped lines would
    // be hidden.
    QVERIFY2(line->heightForWidth(line->width()) <= line->height(), "the line is cut");
    QVERIFY(w.rect().contains(line->geometry()));
    QVERIFY(m_home->ui().messages().isEmpty());
    // A missing path leaves the stored setting as it was.
    QCOMPARE(setting(), QStringLiteral("keep"));
    // The whole path shows in the box's tool tip.
    QCOMPARE(combo->toolTip(), typo);
}

void tst_callerlinesetup::verdict_data()
{
    QTest::addColumn<Chunks>("replies");
    QTest::addColumn<QString>("label6");
    QTest::addColumn<QString>("label5");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("closed");

    const QByteArray id = QByteArrayLiteral("Software Version 2.1 USR 56K Faxmodem\r\nOK\r\n");
    const QString found = QStringLiteral("Βρέθηκε modem");
    const QString none = QStringLiteral("Δεν Βρέθηκε modem");
    // The label expects the identification cut to its first 32 characters: "Software Version 2.1
    // USR 56K Fax".
    const QString label = QStringLiteral("Software Version 2.1 USR 56K Fax");
    QTest::newRow("echo and identification at once")
        << Chunks{"ATI3\r\r\n" + id} << found << label << "/dev/ttyUSB0" << true;
    // An echo with no identification still counts as a reply. The window says no modem was found
    // and stores "0", but stays open.
    QTest::newRow("echo alone") << Chunks{"ATI3\r\r\n"} << none << ""
                                << "0" << false;
    QTest::newRow("echo, then the identification")
        << Chunks{"ATI3\r", "\r\n" + id} << found << label << "/dev/ttyUSB0" << true;
    // Without a line ending the text is not yet complete, so no label is set and nothing is
    // stored. The window keeps waiting.
    QTest::newRow("identification cut short waits") << Chunks{"Software Version 2.1"} << ""
                                                    << ""
                                                    << "keep" << false;
    QTest::newRow("identification in pieces")
        << Chunks{"Software Version 2.1", " USR 56K Faxmodem\r\n"} << found << label
        << "/dev/ttyUSB0" << true;
    // A bare OK is neither an echo of ATI3 nor an identification, so it gives no verdict at all.
    QTest::newRow("no identification, no echo") << Chunks{"OK\r\n"} << ""
                                                << ""
                                                << "keep" << false;
}

void tst_callerlinesetup::verdict()
{
    QFETCH(Chunks, replies);
    QFETCH(QString, label6);
    QFETCH(QString, label5);
    QFETCH(QString, stored);
    QFETCH(bool, closed);

    frmOptions w;
    w.show();
    pick(w, 1);
    FakePort *modem = m_serial->on(QStringLiteral("/dev/ttyUSB0"));
    // Each chunk is fed as its own read, so the rows test verdicts built up across reads as well
    // as in one.
    for (const QByteArray &r : replies)
        modem->feed(r);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("Label6"))->text(), label6);
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("Label5"))->text(), label5);
    QCOMPARE(setting(), stored);
    QCOMPARE(w.isVisible(), !closed);
    // Only a found modem accepts the dialog. Otherwise result stays Rejected, both while the
    // window is still open and after.
    QCOMPARE(w.result(), closed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Closing the window closes its port.
    QCOMPARE(modem->isOpen(), !closed);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_callerlinesetup::aPortThatDoesNotOpenSaysNothing()
{
    // The fake refuses to open this path, so opened stays empty and the probe never starts.
    m_serial->refused.append(QStringLiteral("/dev/ttyUSB0"));
    frmOptions w;
    w.show();
    pick(w, 1);
    QVERIFY(m_serial->opened.isEmpty());
    QVERIFY(m_home->ui().messages().isEmpty());
    // A refused open shows no text in the label, unlike a typed path that does not exist.
    QVERIFY(Support::child<QLabel>(&w, QStringLiteral("Label6"))->text().isEmpty());
    QCOMPARE(setting(), QStringLiteral("keep"));
}

void tst_callerlinesetup::aNewPickClosesTheOldPort()
{
    frmOptions w;
    w.show();
    pick(w, 0);
    m_serial->on(QStringLiteral("/dev/ttyS0"))->feed("ATI3\r\r\n");
    // The echo alone on the first pick already stores "0", as in the verdict rows.
    QCOMPARE(setting(), QStringLiteral("0"));
    pick(w, 1);
    FakePort *second = m_serial->on(QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(second && second->isOpen());
    // The window's one port asked once on each.
    QCOMPARE(second->written, QByteArray("ATI3\rATI3\r"));
    QCOMPARE(m_serial->opened, (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
    // The new pick clears the earlier verdict text from the label.
    QVERIFY(Support::child<QLabel>(&w, QStringLiteral("Label6"))->text().isEmpty());
}

void tst_callerlinesetup::dialUpRefusesTheProbe()
{
    // While the fake reports a dial-up connection, the probe is refused before any port is opened.
    // A critical message is shown, and the stored setting is left as it was.
    m_serial->dialUp = true;
    frmOptions w;
    w.show();
    pick(w, 1);
    QVERIFY(m_serial->opened.isEmpty());
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QVERIFY(m_home->ui().lastMessage().text.startsWith(QStringLiteral("Είστε συνδεμένοι")));
    QCOMPARE(setting(), QStringLiteral("keep"));
}

void tst_callerlinesetup::lineTwoStoresItsOwnSetting()
{
    frmOptions2 w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Ρυθμίσεις #2"));
    pick(w, 0);
    // The line ends but no OK follows, which is enough for a verdict here too.
    m_serial->on(QStringLiteral("/dev/ttyS0"))
        ->feed("ATI3\r\r\nSoftware Version 2.1 USR 56K Faxmodem\r\n");
    QCOMPARE(setting(QStringLiteral("ComPort2")), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(setting(), QStringLiteral("keep"));
}

QTEST_MAIN(tst_callerlinesetup)
#include "tst_callerlinesetup.moc"
