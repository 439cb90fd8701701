/*
 * Tests the UI services reached through ui() and Ui::msg: messages, questions, file and other
 * dialogs, the clock, URLs, programs and sounds. While a TestHome exists, ui() returns its
 * ScriptedUi, which records every call and answers questions and dialogs from queues filled
 * beforehand with push calls. An unscripted question, or an answer the box does not offer, is
 * counted in failures() and is marked here as an expected failure. Once the TestHome is reset,
 * ui() returns a QtUiServices; the qt* slots drive that class directly and answer its modal boxes
 * through Support::onNextModal.
 */
#include "platform/QtUiServices.h"
#include "platform/UiServices.h"
#include "support/Support.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>

class tst_uiservices : public QObject
{
    Q_OBJECT

private slots:
    // init builds a new TestHome before every test and cleanup destroys it afterwards, so each
    // test starts from its own ScriptedUi.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void messageIsRecordedWithIconAndTitle();
    void scriptedAnswersAreTakenInOrder();
    void unscriptedQuestionFailsAndCancels();
    void answerNotOfferedFails();
    void dialogsAnswerFromTheirQueues();
    void printDialogPointsPrinterAtPdf();
    void fixedClock();
    void refusedUrlsAreNotOpened();
    void uiIsTheInstalledFake();

    void qtMessageBoxHasGreekButtons_data();
    void qtMessageBoxHasGreekButtons();
    void qtInputBox();
    void qtRefusesUnsafeUrls();
    void qtSoundIsSilentWithoutFileOrDevice();

private:
    // Owns the ScriptedUi that ui() returns for as long as it exists.
    std::unique_ptr<TestHome> m_home;
};

void tst_uiservices::messageIsRecordedWithIconAndTitle()
{
    // The first call passes all four arguments; the second passes only the text, so it relies on
    // the defaults checked below.
    Ui::msg(QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεδομένων!"), MsgButtons::Ok,
            MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
    Ui::msg(QStringLiteral("Συμπληρώστε το επώνυμο!!!"));

    ScriptedUi &fake = m_home->ui();
    QCOMPARE(fake.messages().size(), 2);
    const ScriptedUi::Message first = fake.messages().constFirst();
    QCOMPARE(first.text, QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεδομένων!"));
    QCOMPARE(first.icon, MsgIcon::Critical);
    QCOMPARE(first.title, QStringLiteral("Μήνυμα λάθους"));
    QCOMPARE(first.buttons, MsgButtons::Ok);
    // The last message comes from the one-argument call, whose defaults are recorded as no icon
    // and an empty title.
    QCOMPARE(fake.lastMessage().icon, MsgIcon::None);
    QVERIFY(fake.lastMessage().title.isEmpty());
    QVERIFY(fake.failures().isEmpty());
}

void tst_uiservices::scriptedAnswersAreTakenInOrder()
{
    ScriptedUi &fake = m_home->ui();
    // Two answers are queued for three messages. The Ok-only message in between takes none, so Yes
    // goes to the first message, Cancel to the third, and the queue ends empty.
    fake.pushAnswer(MsgAnswer::Yes);
    fake.pushAnswer(MsgAnswer::Cancel);
    QCOMPARE(Ui::msg(QStringLiteral("Είστε σίγουρος για διαγραφή;"), MsgButtons::YesNo),
             MsgAnswer::Yes);
    // An Ok-only message takes no scripted answer.
    QCOMPARE(Ui::msg(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")), MsgAnswer::Ok);
    QCOMPARE(Ui::msg(QStringLiteral("Αποθήκευση;"), MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    QCOMPARE(fake.pendingAnswers(), 0);
    QCOMPARE(fake.messageTexts(), (QStringList{QStringLiteral("Είστε σίγουρος για διαγραφή;"),
                                               QStringLiteral("Η εκτύπωση ολοκληρώθηκε"),
                                               QStringLiteral("Αποθήκευση;")}));
}

void tst_uiservices::unscriptedQuestionFailsAndCancels()
{
    ScriptedUi &fake = m_home->ui();
    // Continue lets the test go on past the expected failure, so both unscripted calls can be
    // counted at the end.
    QEXPECT_FAIL("", "an unscripted question fails the test", Continue);
    const MsgAnswer a = Ui::msg(QStringLiteral("Διαγραφή;"), MsgButtons::YesNo);
    QCOMPARE(a, MsgAnswer::No);
    QEXPECT_FAIL("", "an unscripted file dialog fails the test", Continue);
    // An unscripted open-file dialog still returns an empty name, and the file dialog is marked as
    // an expected failure like the question.
    QVERIFY(ui().openFile({}).isEmpty());
    QCOMPARE(fake.failures().size(), 2);
}

void tst_uiservices::answerNotOfferedFails()
{
    ScriptedUi &fake = m_home->ui();
    fake.pushAnswer(MsgAnswer::Yes);
    // Yes is queued, but the box offers only Ok and Cancel; Cancel comes back and one failure is
    // recorded.
    QEXPECT_FAIL("", "Yes is not a button of an Ok/Cancel box", Continue);
    QCOMPARE(Ui::msg(QStringLiteral("Συνέχεια;"), MsgButtons::OkCancel), MsgAnswer::Cancel);
    QCOMPARE(fake.failures().size(), 1);
}

void tst_uiservices::dialogsAnswerFromTheirQueues()
{
    ScriptedUi &fake = m_home->ui();
    // Each dialog kind has its own queue: two inputs (a text, then a cancel), two files (a name,
    // then an empty one), one folder, one font and one colour cancel. Each call below takes the
    // front of its own queue.
    fake.pushInput(QStringLiteral("Νέα κατηγορία"));
    fake.pushInputCancel();
    fake.pushFile(m_home->file(QStringLiteral("letter")));
    fake.pushFile(QString());
    fake.pushFolder(m_home->path());
    fake.pushFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    fake.pushColourCancel();

    QCOMPARE(ui().input(QStringLiteral("Περιγραφή"), QStringLiteral("Κατηγορία"), QString()),
             std::optional<QString>(QStringLiteral("Νέα κατηγορία")));
    // A cancelled input gives an empty optional, not an empty string, so callers can tell a cancel
    // from an empty answer.
    QCOMPARE(ui().input(QStringLiteral("Περιγραφή"), QString(), QStringLiteral("x")),
             std::optional<QString>());

    FileDialogOptions opts;
    opts.title = QStringLiteral("Αποθήκευση");
    opts.filter = QStringLiteral("Rich text (*.rtf)");
    opts.defaultExt = QStringLiteral("rtf");
    // The default extension is added as the real dialog adds it.
    QCOMPARE(ui().saveFile(opts), m_home->file(QStringLiteral("letter.rtf")));
    // openFile takes the second queued file, the empty one, which stands for a dialog the user
    // cancelled.
    QVERIFY(ui().openFile(opts).isEmpty());
    QCOMPARE(ui().folder(QStringLiteral("Φάκελος"), QString()), m_home->path());
    QCOMPARE(ui().font(QFont())->family(), QStringLiteral("DejaVu Sans"));
    QVERIFY(!ui().colour(Qt::red).has_value());

    // Each input is recorded with its title and default: the first has the title "Κατηγορία" and
    // the second the default "x".
    QCOMPARE(fake.inputs().constFirst().title, QStringLiteral("Κατηγορία"));
    QCOMPARE(fake.inputs().constLast().def, QStringLiteral("x"));
    // The two file calls are recorded in order; only the first, from saveFile, is flagged save,
    // and it keeps the options it was given.
    QCOMPARE(fake.fileDialogs().size(), 2);
    QVERIFY(fake.fileDialogs().constFirst().save);
    QCOMPARE(fake.fileDialogs().constFirst().opts.filter, opts.filter);
    QVERIFY(!fake.fileDialogs().constLast().save);
    QCOMPARE(fake.folderDialogs().constFirst().title, QStringLiteral("Φάκελος"));
    QCOMPARE(fake.fontDialogs(), 1);
    QCOMPARE(fake.colourDialogs(), 1);
    // No queued reply is left and no failure is recorded, so every dialog above took exactly what
    // was queued for it.
    QCOMPARE(fake.pendingAnswers(), 0);
    QVERIFY(fake.failures().isEmpty());
}

void tst_uiservices::printDialogPointsPrinterAtPdf()
{
    const QString pdf = m_home->file(QStringLiteral("out.pdf"));
    // The first print dialog is accepted and points the printer at the PDF file; the second is
    // cancelled and returns false.
    m_home->ui().pushPrintToPdf(pdf);
    m_home->ui().pushPrintCancel();
    QPrinter printer;
    QVERIFY(ui().printDialog(printer));
    QCOMPARE(printer.outputFileName(), pdf);
    QVERIFY(!ui().printDialog(printer));
    QCOMPARE(m_home->ui().printDialogs(), 2);
}

void tst_uiservices::fixedClock()
{
    // advance(45) adds 45 seconds: 23:59:30 plus 45 seconds is 00:00:15 of the next day, so both
    // the date and the year roll over.
    m_home->ui().setNow(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)));
    QCOMPARE(ui().today(), QDate(2023, 12, 31));
    m_home->ui().advance(45);
    QCOMPARE(ui().now(), QDateTime(QDate(2024, 1, 1), QTime(0, 0, 15)));
}

void tst_uiservices::refusedUrlsAreNotOpened()
{
    ScriptedUi &fake = m_home->ui();
    // mailto and https are accepted, while javascript, ftp and an empty URL are refused; each URL
    // lands in exactly one list, giving 2 opened and 3 refused.
    QVERIFY(ui().openUrl(QUrl(QStringLiteral("mailto:info@example.gr"))));
    QVERIFY(ui().openUrl(QUrl(QStringLiteral("https://example.gr/a"))));
    QVERIFY(!ui().openUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
    QVERIFY(!ui().openUrl(QUrl(QStringLiteral("ftp://example.gr/"))));
    QVERIFY(!ui().openUrl(QUrl()));
    QCOMPARE(fake.openedUrls().size(), 2);
    QCOMPARE(fake.refusedUrls().size(), 3);

    // Program launches, sounds and beeps are recorded, with the program name and its arguments
    // kept apart.
    ui().startProgram(QStringLiteral("gnome-system-monitor"), {QStringLiteral("-s")});
    ui().playSound(QStringLiteral("alarm001.wav"));
    ui().beep();
    QCOMPARE(fake.programs().constFirst().program, QStringLiteral("gnome-system-monitor"));
    QCOMPARE(fake.programs().constFirst().args, QStringList{QStringLiteral("-s")});
    QCOMPARE(fake.sounds(), QStringList{QStringLiteral("alarm001.wav")});
    QCOMPARE(fake.beeps(), 1);
}

void tst_uiservices::uiIsTheInstalledFake()
{
    // While the TestHome lives, ui() is its ScriptedUi; after the reset, the dynamic_cast shows
    // that ui() is a QtUiServices.
    QCOMPARE(&ui(), static_cast<UiServices *>(&m_home->ui()));
    m_home.reset();
    QVERIFY(dynamic_cast<QtUiServices *>(&ui()));
}

void tst_uiservices::qtMessageBoxHasGreekButtons_data()
{
    // Each row gives the button set, the captions expected in any order, the caption to click, and
    // the answer that click must produce.
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("click");
    QTest::addColumn<MsgAnswer>("answer");

    QTest::newRow("ok") << MsgButtons::Ok << QStringList{QStringLiteral("Εντάξει")}
                        << QStringLiteral("Εντάξει") << MsgAnswer::Ok;
    QTest::newRow("ok cancel") << MsgButtons::OkCancel
                               << QStringList{QStringLiteral("Εντάξει"), QStringLiteral("Άκυρο")}
                               << QStringLiteral("Άκυρο") << MsgAnswer::Cancel;
    QTest::newRow("yes no") << MsgButtons::YesNo
                            << QStringList{QStringLiteral("Ναι"), QStringLiteral("Όχι")}
                            << QStringLiteral("Όχι") << MsgAnswer::No;
    QTest::newRow("yes no cancel")
        << MsgButtons::YesNoCancel
        << QStringList{QStringLiteral("Ναι"), QStringLiteral("Όχι"), QStringLiteral("Άκυρο")}
        << QStringLiteral("Ναι") << MsgAnswer::Yes;
}

void tst_uiservices::qtMessageBoxHasGreekButtons()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, click);
    QFETCH(MsgAnswer, answer);

    QStringList seen;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    // The handler gets the modal widget; any widget other than a QMessageBox is closed so that the
    // call cannot block. For a message box it records the title, icon, text format and every
    // caption, and clicks the button whose caption matches.
    Support::onNextModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            w->close();
            return;
        }
        title = box->windowTitle();
        icon = box->icon();
        format = box->textFormat();
        for (QAbstractButton *b : box->buttons()) {
            seen.append(b->text());
            if (b->text() == click)
                b->click();
        }
    });
    QtUiServices qt;
    // The text has markup and an ampersand; the PlainText format checked below means the box shows
    // them literally, not as a bold name.
    QCOMPARE(qt.message(QStringLiteral("<b>Παπαδόπουλος</b> & Σια"), buttons, MsgIcon::Critical,
                        QStringLiteral("Μήνυμα λάθους")),
             answer);
    // Both lists are sorted so that the order of the buttons on the box does not matter.
    seen.sort();
    captions.sort();
    QCOMPARE(seen, captions);
    QCOMPARE(title, QStringLiteral("Μήνυμα λάθους"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(format, Qt::PlainText);
}

void tst_uiservices::qtInputBox()
{
    Support::onNextModal([](QWidget *w) {
        auto *dlg = qobject_cast<QInputDialog *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        // The default "Γιώργο" is already in the box, so appending "ς" and accepting makes input
        // return "Γιώργος".
        dlg->setTextValue(dlg->textValue() + QStringLiteral("ς"));
        dlg->accept();
    });
    QtUiServices qt;
    QCOMPARE(qt.input(QStringLiteral("Όνομα"), QString(), QStringLiteral("Γιώργο")),
             std::optional<QString>(QStringLiteral("Γιώργος")));
}

void tst_uiservices::qtRefusesUnsafeUrls()
{
    QtUiServices qt;
    QVERIFY(!qt.openUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
    // An smb URL is refused as well as javascript.
    QVERIFY(!qt.openUrl(QUrl(QStringLiteral("smb://server/share"))));

    // Writes a shell script that would create "<script>.ran" if it ran; openUrl must return false,
    // and the missing .ran file shows it never ran.
    const QString script = m_home->file(QStringLiteral("run"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    f.close();
    // The owner's execute bits are added so that the script could in fact be run if opened.
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    QVERIFY(!qt.openUrl(QUrl::fromLocalFile(script)));
    // A path ending in .exe is refused too.
    QVERIFY(!qt.openUrl(QUrl::fromLocalFile(m_home->file(QStringLiteral("setup.exe")))));
    QVERIFY(!QFile::exists(script + QStringLiteral(".ran")));
}

void tst_uiservices::qtSoundIsSilentWithoutFileOrDevice()
{
    QtUiServices qt;
    // A missing file and an empty name must both return quietly.
    qt.playSound(m_home->file(QStringLiteral("missing.wav")));
    qt.playSound(QString());

    // A real sound on a machine that may have no audio device: no crash, no hang, and a
    // second sound replaces the first.
    const QString wav = m_home->file(QStringLiteral("tick.wav"));
    QFile f(wav);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Builds a minimal WAV file by hand: 16-bit mono PCM at 8000 Hz with 800 silent samples (0.1
    // s). The RIFF size is 36 + 1600 = 1636, the fmt chunk is 16 bytes, the format is 1 with 1
    // channel, the byte rate is 8000 × 2 = 16000, the block align is 2, and the data size is 1600.
    const quint32 samples = 800;
    auto le32 = [&](quint32 v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [&](quint16 v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    f.write("RIFF");
    le32(36 + samples * 2);
    f.write("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(16000);
    le16(2);
    le16(16);
    f.write("data");
    le32(samples * 2);
    f.write(QByteArray(int(samples * 2), '\0'));
    f.close();
    qt.playSound(wav);
    // The second call starts while the first sound may still be playing; qWait(200) runs the event
    // loop past the 0.1 s length before a missing file is tried.
    qt.playSound(wav);
    QTest::qWait(200);
    qt.playSound(m_home->file(QStringLiteral("missing.wav")));
}

QTEST_MAIN(tst_uiservices)
#include "tst_uiservices.moc"
