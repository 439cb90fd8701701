/*
 * Qt Test cases for three small dialogs: the owner-details form, the agreement window and the
 * About window's system-information launcher. Each test runs inside WindowFixture with no
 * preloaded data, and m_home's scripted UI records the message boxes and program launches the
 * dialogs ask for instead of showing or starting them. Settings are read back after each
 * interaction to check what a dialog stored. The data-driven tests pair each _data function with
 * QFETCH columns of the same names.
 */
#include "platform/Settings.h"
#include "platform/TypingLimit.h"
#include "session/MainMod.h"
#include "session/frmAbout.h"
#include "session/frmAgreement.h"
#include "session/frmOwner.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// Owner details, agreement and About.
class tst_smallwindows : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // PATH is saved here and restored in cleanup, before finishFixture, because sysInfo replaces
    // it with a directory of stub tools.
    void init()
    {
        startFixture(Data::None);
        m_path = qgetenv("PATH");
    }
    void cleanup()
    {
        qputenv("PATH", m_path);
        finishFixture();
    }

    void ownerNameRequired_data();
    void ownerNameRequired();
    void ownerShowsStoredValues();
    void ownerEnterMovesOn();
    void agreementAnswers_data();
    void agreementAnswers();
    void sysInfo_data();
    void sysInfo();

private:
    QByteArray m_path;
};

// Only a truly empty name is refused; a name of blanks alone still saves.
void tst_smallwindows::ownerNameRequired_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::newRow("empty refused") << "" << false;
    QTest::newRow("blanks accepted") << "   " << true;
    QTest::newRow("name") << "Ιατρείο Παπαδόπουλου" << true;
}

void tst_smallwindows::ownerNameRequired()
{
    QFETCH(QString, name);
    QFETCH(bool, saved);
    frmOwner w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Στοιχεία κατόχου"));
    // Phone (Text7_1) is left untouched, so the saved case expects it stored as an empty string.
    w.findChild<QLineEdit *>("Text7_5")->setText(name);
    w.findChild<QLineEdit *>("Text7_2")->setText("Οδός 1");
    w.findChild<QLineEdit *>("Text7_0")->setText("a@b.gr");
    w.findChild<QPushButton *>("Command1_1")->click();
    QCOMPARE(w.result() == QDialog::Accepted, saved);
    // The "-" default tells a key that was never written apart from one written as empty.
    const QString none = QStringLiteral("-");
    if (saved) {
        QCOMPARE(Settings::get("Settings", "Name", none), name);
        QCOMPARE(Settings::get("Settings", "Address", none), QStringLiteral("Οδός 1"));
        QCOMPARE(Settings::get("Settings", "Phone", none), QString());
        QCOMPARE(Settings::get("Settings", "Email", none), QStringLiteral("a@b.gr"));
        QVERIFY(m_home->ui().messages().isEmpty());
    } else {
        // On refusal Name is never written, and one message with no icon and no title is raised;
        // its leading space is part of the expected text.
        QCOMPARE(Settings::get("Settings", "Name", none), none);
        const ScriptedUi::Message m = m_home->ui().lastMessage();
        QCOMPARE(m.text, QStringLiteral(" Πρέπει να συμπληρώσετε τα Στοιχεία σας"));
        QCOMPARE(m.icon, MsgIcon::None);
        QCOMPARE(m.title, QString());
    }
}

void tst_smallwindows::ownerShowsStoredValues()
{
    Settings::set("Settings", "Name", "Όνομα");
    Settings::set("Settings", "Phone", "210");
    frmOwner w;
    QCOMPARE(w.findChild<QLineEdit *>("Text7_5")->text(), QStringLiteral("Όνομα"));
    QCOMPARE(w.findChild<QLineEdit *>("Text7_1")->text(), QStringLiteral("210"));
    // The name field accepts at most 100 typed characters.
    QCOMPARE(TypingLimit::of(w.findChild<QLineEdit *>("Text7_5")), 100);

    // A longer value stored elsewhere is shown whole, not cut to the typing limit.
    const QString longName = QString(130, QChar(0x03B1));
    Settings::set("Settings", "Name", longName);
    frmOwner again;
    QCOMPARE(again.findChild<QLineEdit *>("Text7_5")->text(), longName);
}

void tst_smallwindows::ownerEnterMovesOn()
{
    frmOwner w;
    w.show();
    // Activating the window lets the focus requests take effect; QTRY_VERIFY keeps the event loop
    // running until they do.
    QApplication::setActiveWindow(&w);
    auto *name = w.findChild<QLineEdit *>("Text7_5");
    auto *address = w.findChild<QLineEdit *>("Text7_2");
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    // Return in the name field must move focus to the address field, not close the dialog.
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(address->hasFocus());
    QVERIFY(w.isVisible());
}

void tst_smallwindows::agreementAnswers_data()
{
    QTest::addColumn<QString>("button"); // "" = closed from the title bar
    QTest::addColumn<QString>("agree");
    QTest::addColumn<bool>("notAgreed");
    // Agreeing stores "OK"; declining stores nothing and sets gNotAgreed; closing from the title
    // bar leaves the flag false.
    QTest::newRow("agree") << "Command1"
                           << "OK" << false;
    QTest::newRow("decline") << "Command2"
                             << "" << true;
    QTest::newRow("title bar") << ""
                               << "" << false;
}

void tst_smallwindows::agreementAnswers()
{
    QFETCH(QString, button);
    QFETCH(QString, agree);
    QFETCH(bool, notAgreed);
    frmAgreement w;
    w.show();
    auto *terms = w.findChild<QPlainTextEdit *>("Text1");
    QVERIFY(terms->isReadOnly());
    QVERIFY(terms->toPlainText().contains(QStringLiteral("Συμφωνώ")));
    if (button.isEmpty())
        w.close();
    else
        w.findChild<QPushButton *>(button)->click();
    QVERIFY(!w.isVisible());
    // The empty expected value is compared against the QString() default, so an unwritten key and
    // an empty one both pass.
    QCOMPARE(Settings::get("Settings", "Agree", QString()), agree);
    QCOMPARE(MainMod::gNotAgreed, notAgreed);
}

void tst_smallwindows::sysInfo_data()
{
    // An empty started column means the unavailable message is expected instead of a launch.
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("none found") << QStringList{} << true << "" << QStringList{};
    QTest::newRow("one found") << QStringList{"hardinfo"} << true << "hardinfo" << QStringList{};
    // hardinfo is launched even though gnome-control-center is also on PATH.
    QTest::newRow("first of the list wins")
        << QStringList{"gnome-control-center", "hardinfo"} << true << "hardinfo" << QStringList{};
    QTest::newRow("the desktop's about page")
        << QStringList{"gnome-control-center"} << true << "gnome-control-center"
        << QStringList{"info-overview"};
    // Neither process monitor is used as a fallback.
    QTest::newRow("a process monitor is not system information")
        << QStringList{"gnome-system-monitor", "plasma-systemmonitor"} << true << ""
        << QStringList{};
    // The tool is found, but the scripted start fails, so the message is expected.
    QTest::newRow("fails to start") << QStringList{"hardinfo"} << false << "" << QStringList{};
}

void tst_smallwindows::sysInfo()
{
    QFETCH(QStringList, onPath);
    QFETCH(bool, starts);
    QFETCH(QString, started);
    QFETCH(QStringList, args);
    // Each listed tool becomes an owner-executable shell stub in a bin directory under the
    // fixture's home.
    const QString bin = m_home->file("bin");
    QVERIFY(QDir().mkpath(bin));
    for (const QString &tool : onPath) {
        QFile f(bin + QLatin1Char('/') + tool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    // PATH holds only the stub directory, so no real system tool can be picked.
    qputenv("PATH", QFile::encodeName(bin));
    m_home->ui().setStartProgramResult(starts);

    frmAbout about;
    about.StartSysInfo();
    const auto &programs = m_home->ui().programs();
    if (!started.isEmpty()) {
        QCOMPARE(programs.size(), 1);
        // The launch is recorded with the tool's full path inside the stub directory.
        QCOMPARE(programs.at(0).program, bin + QLatin1Char('/') + started);
        QCOMPARE(programs.at(0).args, args);
        QVERIFY(m_home->ui().messages().isEmpty());
    } else {
        const ScriptedUi::Message m = m_home->ui().lastMessage();
        QCOMPARE(m.text, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(m.icon, MsgIcon::None);
        QCOMPARE(m.title, QString());
    }
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_smallwindows)
#include "tst_smallwindows.moc"
