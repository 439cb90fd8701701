/*
 * Drives the calculator window through its buttons and keys and checks the display, the memory
 * mark and any message against tables of key sequences, then checks CalcEngine's reading and
 * formatting of numbers directly. Each test gets the window from frmCalcu::bringForward, with a
 * ScriptedUi that records message boxes instead of showing them; init installs it and cleanup
 * removes it. The press helper turns a space-separated key text into clicks on buttons found by
 * object name, so the tables read like what a user types. The last test closes and reopens the
 * window to show the values are kept outside it.
 */
#include "accessories/CalcEngine.h"
#include "accessories/frmCalcu.h"
#include "platform/Settings.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The calculator from its keys and the keyboard, and the display's reading and writing.
class tst_frmCalcu : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // The ScriptedUi is a member kept from test to test, so its records are cleared here;
    // otherwise messages from an earlier test would count in this one's checks.
    void init()
    {
        startFixture(Data::None);
        m_ui.clearRecords();
        setUi(&m_ui);
    }
    void cleanup()
    {
        // Undone in the reverse order of init: the UI is detached first, then the fixture ends.
        setUi(nullptr);
        finishFixture();
    }

    void keySequences_data();
    void keySequences();
    void overflowSaysSo();
    void displayValue_data();
    void displayValue();
    void numberText_data();
    void numberText();
    void keyboard_data();
    void keyboard();
    void valuesOutliveTheWindow();

private:
    ScriptedUi m_ui;
};

namespace {

// Clicks the keys named in the text: digits, ".", operators, "=", and words for the rest.
void press(frmCalcu *w, const QString &keys)
{
    // Maps each non-digit token to a button's object name; operators, functions, memories and
    // cancels are numbered buttons, so "+" is operator_1 and "CE" is cmdCancel_2.
    static const QHash<QString, QString> named = {
        {QStringLiteral("="), QStringLiteral("cmdEqual")},
        {QStringLiteral("."), QStringLiteral("cmdDot")},
        {QStringLiteral("/"), QStringLiteral("operator_0")},
        {QStringLiteral("+"), QStringLiteral("operator_1")},
        {QStringLiteral("-"), QStringLiteral("operator_2")},
        {QStringLiteral("*"), QStringLiteral("operator_3")},
        {QStringLiteral("±"), QStringLiteral("cmdFunction_0")},
        {QStringLiteral("1/x"), QStringLiteral("cmdFunction_1")},
        {QStringLiteral("%"), QStringLiteral("cmdFunction_2")},
        {QStringLiteral("√"), QStringLiteral("cmdFunction_3")},
        {QStringLiteral("MC"), QStringLiteral("cmdMemory_0")},
        {QStringLiteral("M+"), QStringLiteral("cmdMemory_1")},
        {QStringLiteral("MS"), QStringLiteral("cmdMemory_2")},
        {QStringLiteral("MR"), QStringLiteral("cmdMemory_3")},
        {QStringLiteral("BS"), QStringLiteral("cmdCancel_0")},
        {QStringLiteral("C"), QStringLiteral("cmdCancel_1")},
        {QStringLiteral("CE"), QStringLiteral("cmdCancel_2")},
    };
    // SkipEmptyParts leaves every token at least one character long, so front() below never meets
    // an empty string, and doubled spaces in a row are harmless.
    for (const QString &k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A token led by a digit is a number unless it is named: "1/x" starts with 1 but is the
        // reciprocal key. A number such as "123" becomes three clicks, numero_1, numero_2 and
        // numero_3.
        if (k.front().isDigit() && !named.contains(k)) {
            for (const QChar d : k)
                Support::child<QPushButton>(w, QStringLiteral("numero_%1").arg(d))->click();
            continue;
        }
        // An unknown token fails with its own text as the message, so a mistyped row points at
        // itself.
        QVERIFY2(named.contains(k), qPrintable(k));
        Support::child<QPushButton>(w, named.value(k))->click();
    }
}

QString display(frmCalcu *w)
{
    return Support::child<QLineEdit>(w, QStringLiteral("txtDisplay"))->text();
}

QString memoryMark(frmCalcu *w)
{
    return Support::child<QLabel>(w, QStringLiteral("lblMem"))->text();
}

} // namespace

// Each row gives the keys, the expected display and the expected memory mark, empty when nothing
// is stored and "M" otherwise. Repeating "=" applies the last operator to the result and itself: 2
// + 3 = = = runs 5, 10, 20; 2 * 3 = = runs 6, 36; 8 / 2 = = runs 4, 1.
void tst_frmCalcu::keySequences_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("mark");
    const QString none;
    const QString m = QStringLiteral("M");
    QTest::newRow("2+3=") << "2 + 3 ="
                          << "5" << none;
    QTest::newRow("= again adds again") << "2 + 3 = = ="
                                        << "20" << none;
    QTest::newRow("* squares") << "2 * 3 = ="
                               << "36" << none;
    QTest::newRow("/ again") << "8 / 2 = ="
                             << "1" << none;
    // A second operator does not finish 2 + 3; the expected 7 is 3 + 4, so the new operand takes
    // the first one's place.
    QTest::newRow("second + replaces") << "2 + 3 + 4 ="
                                       << "7" << none;
    QTest::newRow("5 = alone shows 5") << "5 ="
                                       << "5" << none;
    QTest::newRow("division by zero") << "5 / 0 ="
                                      << "Error" << none;
    QTest::newRow("after division by zero") << "5 / 0 = + 1 ="
                                            << "1" << none;
    // Percent takes a share of the first operand: 10 % of 200 is 20, giving 220, and 5 % gives
    // 210; with no operator pending it gives 0.
    QTest::newRow("percent of the first operand") << "200 + 10 % ="
                                                  << "220" << none;
    QTest::newRow("200 + 5 % = 210") << "200 + 5 % ="
                                     << "210" << none;
    QTest::newRow("percent without operand") << "5 %"
                                             << "0" << none;
    QTest::newRow("root") << "9 √"
                          << "3" << none;
    QTest::newRow("root of 0") << "0 √"
                               << "0" << none;
    QTest::newRow("reciprocal") << "4 1/x"
                                << "0.25" << none;
    QTest::newRow("reciprocal of 0") << "0 1/x"
                                     << "0" << none;
    // Digits after ± keep extending the same entry, so 5 ± 3 reads -53 instead of starting a new
    // number.
    QTest::newRow("sign then digit") << "5 ± 3"
                                     << "-53" << none;
    QTest::newRow("sign of 0") << "±"
                               << "0" << none;
    QTest::newRow("dot after =") << "2 + 3 = ."
                                 << "0." << none;
    QTest::newRow("second dot ignored") << "2 + 3 = . . 5"
                                        << "0.5" << none;
    QTest::newRow("leading zero replaced") << "0 7"
                                           << "7" << none;
    QTest::newRow("zero then zero") << "0 0"
                                    << "0" << none;
    QTest::newRow("backspace twice") << "123 BS BS"
                                     << "1" << none;
    QTest::newRow("backspace thrice") << "123 BS BS BS"
                                      << "0" << none;
    QTest::newRow("backspace after =") << "2 + 3 = BS"
                                       << "5" << none;
    // C keeps the pending * but resets the value to 0, so 0 * 4 = shows 0; CE clears only the
    // entry, so 2 + 4 = shows 6.
    QTest::newRow("C keeps the operator") << "2 * 3 = C 4 ="
                                          << "0" << none;
    QTest::newRow("CE keeps the operand") << "2 + 3 CE 4 ="
                                          << "6" << none;
    // The display rounds to 15 significant digits, which hides the binary error of 0.1 + 0.2 and
    // cuts 1/3 to fifteen 3s.
    QTest::newRow("0.1 + 0.2") << "0 . 1 + 0 . 2 ="
                               << "0.3" << none;
    QTest::newRow("1 / 3") << "1 / 3 ="
                           << "0.333333333333333" << none;
    QTest::newRow("MS then MR") << "5 MS C MR"
                                << "5" << m;
    // MS right after an operator stores nothing, so MR gives 0 and no mark shows; by contrast M+
    // of 5 then of -5 leaves the memory at 0 with the mark still shown.
    QTest::newRow("MS after operator empties") << "5 MS + MS MR"
                                               << "0" << none;
    QTest::newRow("M+ on 0 does nothing") << "M+"
                                          << "0" << none;
    QTest::newRow("MS on 0 does nothing") << "MS"
                                          << "0" << none;
    QTest::newRow("M+ to zero keeps the mark") << "5 M+ ± M+ MR"
                                               << "0" << m;
    QTest::newRow("MC") << "5 MS MC MR"
                        << "0" << none;
}

void tst_frmCalcu::keySequences()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, mark);
    // No row expects a message box, not even division by zero, which only shows Error; overflow is
    // the case that raises one.
    frmCalcu *w = frmCalcu::bringForward();
    press(w, keys);
    QCOMPARE(display(w), shown);
    QCOMPARE(memoryMark(w), mark);
    QVERIFY(m_ui.messages().isEmpty());
}

void tst_frmCalcu::overflowSaysSo()
{
    frmCalcu *w = frmCalcu::bringForward();
    // Each further = squares the result, so after n presses it is 99 to the power 2^n. Seven
    // presses give 99^128, near 10^255, still a double; the eighth would be 99^256, near 10^510,
    // past the largest double.
    press(w, QStringLiteral("99 * = = = = = = ="));
    const QString seventh = display(w);
    QVERIFY(seventh.contains(QStringLiteral("E+")));
    press(w, QStringLiteral("="));
    QCOMPARE(display(w), QStringLiteral("Error"));
    QCOMPARE(m_ui.messages().size(), 1);
    // Overflow alone reports through a critical message with this title, while the display shows
    // Error.
    QCOMPARE(m_ui.lastMessage().title, QStringLiteral("Operation Aborted"));
    QCOMPARE(m_ui.lastMessage().icon, MsgIcon::Critical);
    // The accumulator keeps the last good result.
    QCOMPARE(CalcEngine::numberText(CalcEngine::shared().accumulator()), seventh);
}

// valueOf reads the longest leading number and ignores what follows, so 12.5.3 gives 12.5 and
// 42abc gives 42; text with no leading number, such as Error or a lone sign, is 0.
void tst_frmCalcu::displayValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12.5" << 12.5;
    QTest::newRow("second point ends") << "12.5.3" << 12.5;
    QTest::newRow("exponent") << "1E+15" << 1e15;
    QTest::newRow("small exponent") << "1e-05" << 1e-5;
    QTest::newRow("negative") << "-53" << -53.0;
    QTest::newRow("trailing point") << "0." << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("Error") << "Error" << 0.0;
    QTest::newRow("Error5") << "Error5" << 0.0;
    QTest::newRow("digits then letters") << "42abc" << 42.0;
}

void tst_frmCalcu::displayValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(CalcEngine::valueOf(text), value);
}

void tst_frmCalcu::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 5.0 << "5";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    QTest::newRow("below 1E+15") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1E-05") << 0.00001 << "1E-05";
    QTest::newRow("0.0001 plain") << 0.0001 << "0.0001";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("big") << 1.5e300 << "1.5E+300";
}

void tst_frmCalcu::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(CalcEngine::numberText(value), text);
}

// \r stands for Return and \b for Backspace. Typing + on a 0 display leaves it empty, as do
// unmapped letters; a comma is not taken as a decimal point, so 7,5 reads 75.
void tst_frmCalcu::keyboard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits and =") << "12+3\r"
                                  << "15";
    QTest::newRow("point") << "1.5*2\r"
                           << "3";
    QTest::newRow("backspace") << "123\b"
                               << "12";
    QTest::newRow("+ on 0 empties") << "+"
                                    << "";
    QTest::newRow("then 5 =") << "+5\r"
                              << "5";
    QTest::newRow("letters only empty a 0") << "x"
                                            << "";
    QTest::newRow("comma not mapped") << "7,5"
                                      << "75";
}

void tst_frmCalcu::keyboard()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    frmCalcu *w = frmCalcu::bringForward();
    auto *equal = Support::child<QPushButton>(w, QStringLiteral("cmdEqual"));
    // Every key is sent to the = button; the expected displays show the window acting on keys that
    // reach it there.
    for (const QChar ch : typed) {
        if (ch == QLatin1Char('\r'))
            QTest::keyClick(equal, Qt::Key_Return);
        else if (ch == QLatin1Char('\b'))
            QTest::keyClick(equal, Qt::Key_Backspace);
        else
            QTest::keyClick(equal, ch.toLatin1());
    }
    QCOMPARE(display(w), shown);
}

void tst_frmCalcu::valuesOutliveTheWindow()
{
    // 3000 twips at 15 twips to the pixel is the 200 pixel left edge checked at the end.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("CalcLeft"), 3000);
    frmCalcu *w = frmCalcu::bringForward();
    QCOMPARE(frmCalcu::bringForward(), w);
    // Leaves 5 in memory and 3 + pending, both of which must outlive the window.
    press(w, QStringLiteral("5 MS CE 3 +"));
    w->close();
    // Runs deferred deletions so a window the close scheduled for deletion is really gone before
    // bringForward is called again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = frmCalcu::bringForward();
    // The new window starts at 0 with no mark although memory holds 5: the mark is not restored,
    // yet MR recalls 5 and the pending 3 + 4 gives 7.
    QCOMPARE(display(w), QStringLiteral("0"));
    QCOMPARE(memoryMark(w), QString());
    press(w, QStringLiteral("MR"));
    QCOMPARE(display(w), QStringLiteral("5"));
    press(w, QStringLiteral("CE 4 ="));
    QCOMPARE(display(w), QStringLiteral("7"));
    QCOMPARE(w->x(), 200);
}

QTEST_MAIN(tst_frmCalcu)
#include "tst_frmCalcu.moc"
