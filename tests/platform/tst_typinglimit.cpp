// A box's length limit holds for typing and pasting only, never for the program's own text.
#include "platform/TypingLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

class tst_typinglimit : public QObject
{
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void setTextNeverCuts();
    void replacedLimit();
};

// Each row gives the text set with setText, the keys typed, the clipboard text pasted, the number
// of Backspaces pressed before typing, and the box text expected at the end.
void tst_typinglimit::edits_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("result");
    // Limit 5 throughout.
    QTest::newRow("typing stops at the limit") << ""
                                               << "abcdefg"
                                               << "" << 0 << "abcde";
    // "ab" leaves room for 3 characters under the limit of 5, so of the pasted "12345" only "123"
    // goes in.
    QTest::newRow("paste is cut to fit") << "ab"
                                         << ""
                                         << "12345" << 0 << "ab123";
    // An 8-character stored text is over the limit: typing and pasting add nothing, but the text
    // is never cut back to 5.
    QTest::newRow("long text: typing adds nothing") << "abcdefgh"
                                                    << "xy"
                                                    << "" << 0 << "abcdefgh";
    QTest::newRow("long text: paste adds nothing") << "abcdefgh"
                                                   << ""
                                                   << "12" << 0 << "abcdefgh";
    QTest::newRow("long text can be shortened") << "abcdefgh"
                                                << ""
                                                << "" << 2 << "abcdef";
    QTest::newRow("a pasted line break becomes a blank") << ""
                                                         << ""
                                                         << "a\nb" << 0 << "a b";
    // The stored "\n" between a and b stays, while the pasted leading "\r\n" adds nothing, not
    // even a blank, so "c" follows "b" directly.
    QTest::newRow("a stored line break stays, a pasted one goes") << "a\nb"
                                                                  << ""
                                                                  << "\r\nc" << 0 << "a\nbc";
    QTest::newRow("a paste of line breaks alone puts nothing in") << "ab"
                                                                  << ""
                                                                  << "\n\n"
                                                                  << 0 << "ab";
    // 8 characters minus 4 Backspaces leaves "abcd", which has room for one more character, so of
    // "xyz" only "x" goes in.
    QTest::newRow("shortened below the limit, then typed up to it") << "abcdefgh"
                                                                    << "xyz"
                                                                    << "" << 4 << "abcdx";
}

void tst_typinglimit::edits()
{
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, backspaces);
    QFETCH(QString, result);
    QLineEdit box;
    TypingLimit::apply(&box, 5);
    box.setText(shown);
    box.show();
    box.setFocus();
    // Puts the cursor at the end with nothing selected, so Backspaces remove the last characters
    // and typing appends.
    box.end(false);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, typed);
    if (!pasted.isEmpty()) {
        // paste() reads the application clipboard, so the row's text is placed there first.
        QApplication::clipboard()->setText(pasted);
        box.paste();
    }
    QCOMPARE(box.text(), result);
}

void tst_typinglimit::setTextNeverCuts()
{
    QLineEdit box;
    TypingLimit::apply(&box, 5);
    QTest::keyClicks(&box, QStringLiteral("abc"));
    // setText after typing keeps the full 25 characters, and the limit that later typing obeys is
    // still 5.
    box.setText(QStringLiteral("a much longer stored text"));
    QCOMPARE(box.text(), QStringLiteral("a much longer stored text"));
    QCOMPARE(TypingLimit::of(&box), 5);
}

void tst_typinglimit::replacedLimit()
{
    QLineEdit box;
    // A second apply replaces the first limit, so "abc" stops at "ab"; apply with 0 removes the
    // limit, so all six later keys go in.
    TypingLimit::apply(&box, 5);
    TypingLimit::apply(&box, 2);
    QCOMPARE(TypingLimit::of(&box), 2);
    QTest::keyClicks(&box, QStringLiteral("abc"));
    QCOMPARE(box.text(), QStringLiteral("ab"));
    TypingLimit::apply(&box, 0);
    QCOMPARE(TypingLimit::of(&box), 0);
    QTest::keyClicks(&box, QStringLiteral("cdefgh"));
    QCOMPARE(box.text(), QStringLiteral("abcdefgh"));
}

QTEST_MAIN(tst_typinglimit)
#include "tst_typinglimit.moc"
