/*
 * Exercises the editor window end to end: opening and saving rich and plain files, the questions
 * about unsaved or unkeepable content, formatting, the clipboard, find, printing to PDF, and how
 * the window keeps turning its events while large documents are read. Windows come from
 * frmWordPad::openNew and are driven through actions and buttons found by object name. A fresh
 * ScriptedUi per test stands in for every dialog: answers, file names, colours and print targets
 * are queued before the action that asks for them, and cleanup fails the test if any queued answer
 * is left unused. Opens run as OffThread jobs, so each open waits for the job to end before
 * checking.
 */
#include "accessories/DocumentFile.h"
#include "accessories/RichTextPrint.h"
#include "accessories/RtfReader.h"
#include "accessories/frmWordPad.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/Hooks.h"
#include "support/ScriptedUi.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The editor window: its files, its questions about unsaved work, formatting, find and print.
class tst_frmWordPad : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // A new ScriptedUi and temporary folder per test keep queued answers and files apart; clearing
    // the clipboard makes whether Paste is enabled depend only on what the test copies.
    void init()
    {
        startFixture(Data::None);
        m_ui = std::make_unique<ScriptedUi>();
        setUi(m_ui.get());
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QApplication::clipboard()->clear();
    }
    void cleanup()
    {
        // Detached before the checks; a leftover answer means a question the test expected was
        // never asked.
        setUi(nullptr);
        QVERIFY2(m_ui->failures().isEmpty(), qPrintable(m_ui->failures().join(QLatin1Char('\n'))));
        QVERIFY2(m_ui->pendingAnswers() == 0, qPrintable(m_ui->pendingDescription()));
        finishFixture();
    }

    void kindByName_data();
    void kindByName();
    void opensAtItsPlace();
    void savesRtfAndReopensFormatting();
    void plainTextFile();
    void pictureKeptThroughASave();
    void whatCannotBeKeptIsAskedAbout_data();
    void whatCannotBeKeptIsAskedAbout();
    void closeWithChanges_data();
    void closeWithChanges();
    void newInANamedWindow();
    void openAsksAboutChanges();
    void failedSaveSaysSoAndKeepsTheMark();
    void unchangedCannotBeSaved();
    void boldOnMixedSelection();
    void pasteKeepsFormatting();
    void find();
    void printsPagedToPdf();
    void printsEachLineOnce();
    void printCancelledPrintsNothing();
    void printOffersAWritablePdfName();
    void lineWidth_data();
    void lineWidth();
    void longDocumentIsAJob();
    void documentsOfEveryShapeKeepTheWindowLive_data();
    void documentsOfEveryShapeKeepTheWindowLive();
    void pasteAfterAFailedSaveAsWithTwoWindows();
    void onlyRegularFilesAreRead();

private:
    QAction *action(frmWordPad *w, const char *name)
    {
        return Support::child<QAction>(w, QString::fromLatin1(name));
    }
    QTextEdit *box(frmWordPad *w)
    {
        return Support::child<QTextEdit>(w, QStringLiteral("RichTextBox1"));
    }
    QString path(const char *name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    // type inserts at the box's cursor without key events, while typeKeys sends real key presses
    // to the focused widget after making the window active, for steps where the editor's own key
    // handling matters.
    static void type(QTextEdit *box, const QString &text) { box->textCursor().insertText(text); }
    // Keys as the user presses them, into whatever has the focus.
    static void typeKeys(frmWordPad *w, const QString &text)
    {
        QWidget *top = w->window();
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(top));
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // any content instead of failing here.
    QByteArray fileBytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString &file, const QByteArray &bytes) const
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The rows expect any name ending in rtf, in any case, to count as rich text, even myrtf with no
// dot; .txt, .doc and names without that ending are plain.
void tst_frmWordPad::kindByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rich");
    QTest::newRow("report.rtf") << "report.rtf" << true;
    QTest::newRow("REPORT.RTF") << "REPORT.RTF" << true;
    QTest::newRow("no dot") << "myrtf" << true;
    QTest::newRow("notes.txt") << "notes.txt" << false;
    QTest::newRow("letter.doc") << "letter.doc" << false;
    QTest::newRow("no extension") << "letter" << false;
}

void tst_frmWordPad::kindByName()
{
    QFETCH(QString, name);
    QFETCH(bool, rich);
    QCOMPARE(DocumentFile::isRichTextName(name), rich);
}

void tst_frmWordPad::opensAtItsPlace()
{
    // The first window of the run stands 1000 twips from the left and top.
    frmWordPad *first = frmWordPad::openNew();
    QCOMPARE(first->windowTitle(), QStringLiteral("Kordalin Κειμενογράφος  (Ανώνυμο)"));
    QCOMPARE(first->pos(), QPoint(Twips::toPx(1000), Twips::toPx(1000)));
    // A place where the whole window fits the screen: one that would stick out is moved in.
    first->move(60, 90);
    QVERIFY(first->close());
    // Each command opens one more window, where the last one closed stood.
    frmWordPad *a = frmWordPad::openNew();
    frmWordPad *b = frmWordPad::openNew();
    QVERIFY(a != b);
    // b opens where the closed window was moved to; a is not checked for position. A new window
    // also starts with its find bar hidden.
    QCOMPARE(b->pos(), QPoint(60, 90));
    QVERIFY(!Support::child<QToolBar>(a, QStringLiteral("tbFind"))->isVisibleTo(a));
}

void tst_frmWordPad::savesRtfAndReopensFormatting()
{
    frmWordPad *w = frmWordPad::openNew();
    type(box(w), QStringLiteral("Αγαπητέ κύριε"));
    // Positions 0 to 7 select the seven letters of the first word, which become bold while the
    // paragraph is centred.
    QTextCursor c = box(w)->textCursor();
    c.setPosition(0);
    c.setPosition(7, QTextCursor::KeepAnchor);
    box(w)->setTextCursor(c);
    action(w, "tbBold")->trigger();
    action(w, "tbCenter")->trigger();
    QVERIFY(w->docChanged());

    // The document has no name yet, so Save asks for one: the queued path answers a save dialog,
    // and the title then shows that path.
    m_ui->pushFile(path("letter.rtf"));
    action(w, "mnuFileSave")->trigger();
    QCOMPARE(m_ui->fileDialogs().size(), 1);
    QVERIFY(m_ui->fileDialogs().first().save);
    QCOMPARE(w->docName(), path("letter.rtf"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kordalin ") + path("letter.rtf"));
    QVERIFY(!w->docChanged());

    frmWordPad *other = frmWordPad::openNew();
    m_ui->pushFile(path("letter.rtf"));
    action(other, "mnuFileOpen")->trigger();
    // Opening runs off the window's thread; up to 30 seconds are allowed for the job to end before
    // the document is read.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QTextDocument *doc = box(other)->document();
    QCOMPARE(doc->toPlainText(), QStringLiteral("Αγαπητέ κύριε"));
    QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The first fragment of the first block must be exactly the bold word, showing bold still ends
    // at position 7 after reopening.
    const auto fragments = doc->begin().begin();
    QCOMPARE(fragments.fragment().text(), QStringLiteral("Αγαπητέ"));
    QCOMPARE(fragments.fragment().charFormat().fontWeight(), int(QFont::Bold));
    // A freshly opened file counts as unchanged, and Save stays disabled until it is edited.
    QVERIFY(!other->docChanged());
    QVERIFY(!action(other, "mnuFileSave")->isEnabled());
}

void tst_frmWordPad::plainTextFile()
{
    {
        QFile f(path("notes.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The .txt name alone decides the kind: text shaped like RTF is read and written back as
        // plain text.
        f.write("{\\rtf1 not read as rich} Καλημέρα");
    }
    frmWordPad *w = frmWordPad::openNew();
    m_ui->pushFile(path("notes.txt"));
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("{\\rtf1 not read as rich} Καλημέρα"));
    // The cursor stands at the start after opening, so ! goes first; the named document saves
    // without a dialog, and the bytes read back as UTF-8.
    type(box(w), QStringLiteral("!"));
    action(w, "mnuFileSave")->trigger();
    QFile f(path("notes.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("!{\\rtf1 not read as rich} Καλημέρα"));
}

void tst_frmWordPad::pictureKeptThroughASave()
{
    // A 6 by 3 PNG with one red pixel at (2,1); that pixel checks the image data, not only its
    // size, after reading and after saving.
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    image.setPixel(2, 1, qRgb(250, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    // The picture is given 900 by 450 twips for a 6 by 3 image, and is expected to show at 60 by
    // 30, the twips divided by 15.
    writeFile(path("photo.rtf"),
              "{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0\\fcharset161 Arial;}}\\f0 \\'e1 "
              "{\\pict\\pngblip\\picw6\\pich3\\picwgoal900\\pichgoal450 " +
                  png.toHex() + "}\\par}");

    frmWordPad *w = frmWordPad::openNew();
    m_ui->pushFile(path("photo.rtf"));
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    const auto shown = Support::pictures(*box(w)->document());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first.pixel(2, 1), qRgb(250, 0, 0));
    QCOMPARE(shown.first().second, QSizeF(60, 30));
    // Typed with real keys at the end, so the document changes without touching the picture.
    box(w)->moveCursor(QTextCursor::End);
    typeKeys(w, QStringLiteral("b"));
    action(w, "mnuFileSave")->trigger();
    QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->lastMessage().text));
    QVERIFY(!w->docChanged());
    // The saved file must hold the first 64 bytes of the PNG as their 128 hex digits, so the
    // picture was written back as the same data.
    QVERIFY(fileBytes(path("photo.rtf")).contains(png.toHex().left(128)));

    frmWordPad *other = frmWordPad::openNew();
    m_ui->pushFile(path("photo.rtf"));
    action(other, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    // The object replacement character stands for the picture in the plain text, between the text
    // before it and the typed b.
    QCOMPARE(box(other)->toPlainText(),
             QStringLiteral("α ") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("b"));
    QCOMPARE(Support::pictures(*box(other)->document()), shown);

    // And printed with its text.
    m_ui->pushPrintToPdf(path("photo.pdf"));
    action(other, "mnuFilePrint")->trigger();
    QVERIFY(Support::pdfText(path("photo.pdf")).contains(QStringLiteral("α")));
    // pdfimages runs as a separate process; only the line count of its -list output is checked.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path("photo.pdf")});
    QVERIFY(images.waitForFinished(30000));
    // A heading of two lines, then a line for each picture.
    QCOMPARE(QString::fromUtf8(images.readAllStandardOutput())
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                 .size(),
             3);
}

void tst_frmWordPad::whatCannotBeKeptIsAskedAbout_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("Ναι saves without them") << MsgAnswer::Yes;
    QTest::newRow("Όχι leaves the file") << MsgAnswer::No;
}

void tst_frmWordPad::whatCannotBeKeptIsAskedAbout()
{
    QFETCH(MsgAnswer, answer);
    // A picture the editor keeps, one in WMF and an object it cannot.
    const QByteArray original =
        fileBytes(QStringLiteral(QT_TESTCASE_SOURCEDIR "/rtf/pictures.rtf"));
    QVERIFY(!original.isEmpty());
    writeFile(path("pictures.rtf"), original);
    frmWordPad *w = frmWordPad::openNew();
    m_ui->pushFile(path("pictures.rtf"));
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    // Reading such a file raises no message, and only the kept picture is counted among the
    // document's pictures.
    QVERIFY(m_ui->messages().isEmpty());
    QCOMPARE(Support::pictures(*box(w)->document()).size(), 1);
    typeKeys(w, QStringLiteral("New "));

    // The answer is queued before Save, which asks once about both the WMF picture and the object,
    // with a count for each kind.
    m_ui->pushAnswer(answer);
    action(w, "mnuFileSave")->trigger();
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->lastMessage().text,
             QStringLiteral("Το έγγραφο έχει στοιχεία που ο Κειμενογράφος δεν κρατά:\n"
                            "εικόνες WMF (1)\nαντικείμενα (1)\n\n"
                            "Αν αποθηκευτεί, θα χαθούν. Να αποθηκευτεί χωρίς αυτά;"));
    QCOMPARE(m_ui->lastMessage().buttons, MsgButtons::YesNo);
    // No leaves the file byte for byte as it was and the document still marked changed.
    if (answer == MsgAnswer::No) {
        QCOMPARE(fileBytes(path("pictures.rtf")), original);
        QVERIFY(w->docChanged());
        return;
    }
    const QByteArray saved = fileBytes(path("pictures.rtf"));
    QVERIFY(!w->docChanged());
    QVERIFY(saved.contains("\\pngblip"));
    QVERIFY(!saved.contains("\\wmetafile") && !saved.contains("\\object"));
    // The saved text starts with the typed New followed by what the file had at its start.
    QVERIFY(RtfReader::plainText(saved).startsWith(QStringLiteral("New Εικόνα")));

    // What is gone is not asked about again.
    typeKeys(w, QStringLiteral("x"));
    action(w, "mnuFileSave")->trigger();
    // The count stays at 1: the second save asks nothing.
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(!w->docChanged());
}

// A saveAs of - queues no file answer, since no dialog is expected; an empty name answers the save
// dialog with a cancel, so the window stays open and nothing is written.
void tst_frmWordPad::closeWithChanges_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes, saved") << MsgAnswer::Yes << "kept.rtf" << true << true;
    QTest::newRow("Yes, save cancelled keeps the window") << MsgAnswer::Yes << "" << false << false;
    QTest::newRow("No") << MsgAnswer::No << "-" << true << false;
    QTest::newRow("Cancel") << MsgAnswer::Cancel << "-" << false << false;
}

void tst_frmWordPad::closeWithChanges()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    frmWordPad *w = frmWordPad::openNew();
    type(box(w), QStringLiteral("κείμενο"));
    m_ui->pushAnswer(answer);
    if (saveAs != QStringLiteral("-"))
        m_ui->pushFile(saveAs.isEmpty() ? QString() : m_dir->filePath(saveAs));
    // close() returns false when the close is refused, which is how Cancel and a cancelled save
    // keep the window.
    QCOMPARE(w->close(), closes);
    QCOMPARE(m_ui->lastMessage().text,
             QStringLiteral("Το αρχείο έχει αλλάξει.\n\nΘέλετε να αποθηκεύσετε τις αλλαγές;"));
    QCOMPARE(m_ui->lastMessage().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(m_ui->lastMessage().icon, MsgIcon::Exclamation);
    QCOMPARE(QFile::exists(m_dir->filePath(QStringLiteral("kept.rtf"))), saved);
    if (!closes)
        QVERIFY(w->docChanged());
    else
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_frmWordPad::newInANamedWindow()
{
    frmWordPad *w = frmWordPad::openNew();
    type(box(w), QStringLiteral("πρώτο"));
    m_ui->pushFile(path("first.rtf"));
    action(w, "mnuFileSaveAs")->trigger();
    type(box(w), QStringLiteral("αλλαγή "));

    m_ui->pushAnswer(MsgAnswer::No);
    action(w, "tbNew")->trigger();
    // New asks with a different wording from the close question checked in closeWithChanges.
    QCOMPARE(m_ui->lastMessage().text,
             QStringLiteral("Το αρχείο έχει αλλάξει.\n\nΘέλετε να αποθηκευτούν οι αλλαγές;"));
    QCOMPARE(box(w)->toPlainText(), QString());
    QCOMPARE(w->docName(), QStringLiteral(" (Ανώνυμο)"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kordalin Κειμενογράφος  (Ανώνυμο)"));
    QVERIFY(!w->docChanged());
    // The file keeps what was saved; the next save asks for a name.
    QCOMPARE(RtfReader::plainText([&] {
                 QFile f(path("first.rtf"));
                 return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
             }()),
             QStringLiteral("πρώτο"));
    type(box(w), QStringLiteral("νέο"));
    m_ui->pushFile(QString());
    action(w, "mnuFileSave")->trigger();
    // After New the name is gone, so Save opens a dialog again, the second of the test; cancelling
    // it leaves the document changed.
    QCOMPARE(m_ui->fileDialogs().size(), 2);
    QVERIFY(w->docChanged());

    // Yes to New saves through a dialog into a .txt name before the box is emptied.
    m_ui->pushAnswer(MsgAnswer::Yes);
    m_ui->pushFile(path("second.txt"));
    action(w, "mnuFileNew")->trigger();
    QCOMPARE(box(w)->toPlainText(), QString());
    QVERIFY(QFile::exists(path("second.txt")));
}

void tst_frmWordPad::openAsksAboutChanges()
{
    {
        QFile f(path("other.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("άλλο");
    }
    frmWordPad *w = frmWordPad::openNew();
    type(box(w), QStringLiteral("δικό μου"));
    // Cancel at the question stops the open before any file dialog, so the typed text stays.
    m_ui->pushAnswer(MsgAnswer::Cancel);
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(m_ui->fileDialogs().isEmpty());
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("δικό μου"));

    m_ui->pushAnswer(MsgAnswer::No);
    m_ui->pushFile(path("other.txt"));
    action(w, "tbOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("άλλο"));
    QCOMPARE(w->docName(), path("other.txt"));

    // A damaged rich-text file leaves the document as it was, and says so.
    {
        QFile f(path("bad.rtf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just text");
    }
    m_ui->pushFile(path("bad.rtf"));
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("άλλο"));
    QCOMPARE(w->docName(), path("other.txt"));
    // Text without the RTF header is refused with a critical message; the document and its name
    // stay those of the last good open.
    QCOMPARE(m_ui->lastMessage().icon, MsgIcon::Critical);
}

void tst_frmWordPad::failedSaveSaysSoAndKeepsTheMark()
{
    frmWordPad *w = frmWordPad::openNew();
    type(box(w), QStringLiteral("κείμενο"));
    // The folder does not exist, so the write fails: the message says so, the change mark stays
    // and the document keeps no name.
    m_ui->pushFile(path("missing/folder/x.rtf"));
    action(w, "mnuFileSaveAs")->trigger();
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(m_ui->lastMessage().text.startsWith(QStringLiteral("Το αρχείο δεν αποθηκεύτηκε.")));
    QVERIFY(w->docChanged());
    QCOMPARE(w->docName(), QStringLiteral(" (Ανώνυμο)"));

    // Closing: Yes, and the save fails again: the window stays with its work.
    m_ui->pushAnswer(MsgAnswer::Yes);
    m_ui->pushFile(path("missing/folder/x.rtf"));
    // Yes at the close question, then the same failing save: close returns false and the text is
    // kept.
    QVERIFY(!w->close());
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("κείμενο"));
}

void tst_frmWordPad::unchangedCannotBeSaved()
{
    frmWordPad *w = frmWordPad::openNew();
    // An empty new document offers neither Save nor Save As, Cut needs a selection, and Paste
    // needs clipboard content, which init cleared.
    QVERIFY(!action(w, "mnuFileSave")->isEnabled());
    QVERIFY(!action(w, "mnuFileSaveAs")->isEnabled());
    QVERIFY(!action(w, "tbCut")->isEnabled());
    QVERIFY(!action(w, "mnuEditPaste")->isEnabled());
    type(box(w), QStringLiteral("α"));
    QVERIFY(action(w, "tbSave")->isEnabled());
    box(w)->selectAll();
    // Copying a selection is what enables Paste.
    QVERIFY(action(w, "mnuEditCopy")->isEnabled());
    action(w, "mnuEditCopy")->trigger();
    QVERIFY(action(w, "tbPaste")->isEnabled());
}

void tst_frmWordPad::boldOnMixedSelection()
{
    frmWordPad *w = frmWordPad::openNew();
    QTextCursor c = box(w)->textCursor();
    // ab is plain and cd bold; with both selected the weight is mixed, so neither the menu item
    // nor the toolbar button is checked.
    c.insertText(QStringLiteral("ab"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("cd"), bold);
    box(w)->selectAll();
    QVERIFY(!action(w, "mnuFontsBold")->isChecked());
    QVERIFY(!action(w, "tbBold")->isChecked());

    // Bold on a mixed selection makes every fragment bold and checks both controls; the toolbar
    // button then turns every fragment back to normal.
    action(w, "mnuFontsBold")->trigger();
    for (auto it = box(w)->document()->begin().begin(); !it.atEnd(); ++it)
        QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(action(w, "mnuFontsBold")->isChecked());
    QVERIFY(action(w, "tbBold")->isChecked());

    action(w, "tbBold")->trigger();
    for (auto it = box(w)->document()->begin().begin(); !it.atEnd(); ++it)
        QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Normal));
    QVERIFY(!action(w, "mnuFontsBold")->isChecked());

    // The queued colour answers the colour dialog and is applied to the selection; the font dialog
    // is cancelled and only counted.
    m_ui->pushColour(QColor(Qt::red));
    action(w, "mnuFontsColor")->trigger();
    QCOMPARE(box(w)->document()->begin().begin().fragment().charFormat().foreground().color(),
             QColor(Qt::red));
    m_ui->pushFontCancel();
    action(w, "mnuFontsFont")->trigger();
    QCOMPARE(m_ui->fontDialogs(), 1);
}

void tst_frmWordPad::pasteKeepsFormatting()
{
    frmWordPad *w = frmWordPad::openNew();
    QTextCursor c = box(w)->textCursor();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The document reads Βxy with only Β bold; Β alone is then selected and copied.
    c.insertText(QStringLiteral("Β"), bold);
    c.insertText(QStringLiteral("xy"), QTextCharFormat());
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    box(w)->setTextCursor(c);
    action(w, "tbCopy")->trigger();

    // Pasting at 2, between x and y, gives ΒxΒy.
    c.setPosition(2);
    box(w)->setTextCursor(c);
    action(w, "tbPaste")->trigger();
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("ΒxΒy"));
    // The pasted letter is bold and the cursor stands before it.
    QTextCursor at(box(w)->document());
    // A cursor's charFormat is that of the character before it, so position 3 reads the pasted Β
    // at index 2; the editor's own cursor stays at 2, before it.
    at.setPosition(3);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(box(w)->textCursor().position(), 2);
}

void tst_frmWordPad::find()
{
    frmWordPad *w = frmWordPad::openNew();
    // ένα starts at 0 and again at 8, after ένα, a space, δύο and a space.
    type(box(w), QStringLiteral("ένα δύο ένα τρία"));
    auto *bar = Support::child<QToolBar>(w, QStringLiteral("tbFind"));
    auto *cmdFind = Support::child<QPushButton>(w, QStringLiteral("cmdFind"));
    auto *cmdNext = Support::child<QPushButton>(w, QStringLiteral("cmdFindNext"));
    QVERIFY(!cmdFind->isEnabled());
    action(w, "tbFind")->trigger();
    QVERIFY(bar->isVisibleTo(w));
    auto *text = Support::child<QLineEdit>(w, QStringLiteral("Text1"));
    // The search in capitals with an accent is expected to find the lower-case word, so the find
    // ignores case.
    text->setText(QStringLiteral("ΈΝΑ"));
    QVERIFY(cmdFind->isEnabled());
    QVERIFY(!cmdNext->isEnabled());
    cmdFind->click();
    QCOMPARE(box(w)->textCursor().selectionStart(), 0);
    QVERIFY(cmdNext->isEnabled());
    action(w, "mnuEditFindNext")->trigger();
    QCOMPARE(box(w)->textCursor().selectionStart(), 8);
    action(w, "mnuEditFindNext")->trigger();
    // A third Find Next past the last match keeps the selection at 8 and shows no message.
    QCOMPARE(box(w)->textCursor().selectionStart(), 8);
    QVERIFY(m_ui->messages().isEmpty());

    text->setText(QStringLiteral("τέσσερα"));
    cmdFind->click();
    // A search with no match at all reports the end of the text in an information message.
    QCOMPARE(m_ui->lastMessage().text,
             QStringLiteral("Τέλος του κειμένου\nΤο κείμενο δεν βρέθηκε!!!"));
    QCOMPARE(m_ui->lastMessage().icon, MsgIcon::Information);
    // The menu item that showed the bar hides it again.
    action(w, "mnuEditFind")->trigger();
    QVERIFY(!bar->isVisibleTo(w));
}

void tst_frmWordPad::printsPagedToPdf()
{
    frmWordPad *w = frmWordPad::openNew();
    QTextCursor c = box(w)->textCursor();
    // Blocks 2 and 3 carry a forced page break before them, so three pages are expected.
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) {
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(breakBefore);
        }
        c.insertText(QStringLiteral("Σελίδα %1").arg(page));
    }
    m_ui->pushPrintToPdf(path("doc.pdf"));
    action(w, "tbPrint")->trigger();
    QCOMPARE(m_ui->printDialogs(), 1);
    // The extracted text is split at form feeds, which mark page ends, giving one string per page.
    const QStringList pages =
        Support::pdfText(path("doc.pdf")).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY2(pages.at(page - 1).contains(QStringLiteral("Σελίδα %1").arg(page)),
                 qPrintable(pages.at(page - 1)));
    QVERIFY(m_ui->messages().isEmpty());

    // A long text runs on over pages and is printed whole.
    frmWordPad *longer = frmWordPad::openNew();
    QTextCursor l = box(longer)->textCursor();
    for (int line = 1; line <= 150; ++line)
        l.insertText(QStringLiteral("Γραμμή %1\n").arg(line));
    m_ui->pushPrintToPdf(path("long.pdf"));
    action(longer, "mnuFilePrint")->trigger();
    const QString all = Support::pdfText(path("long.pdf"));
    // At least two form feeds show the 150 lines spread over more than one page.
    QVERIFY(all.count(QLatin1Char('\f')) >= 2);
    QVERIFY(all.contains(QStringLiteral("Γραμμή 1\n")) ||
            all.contains(QStringLiteral("Γραμμή 1 ")));
    QVERIFY(all.contains(QStringLiteral("Γραμμή 150")));
}

void tst_frmWordPad::printsEachLineOnce()
{
    // Short paragraphs and one long paragraph, both running over page ends.
    frmWordPad *w = frmWordPad::openNew();
    QTextCursor c = box(w)->textCursor();
    // Numbers are padded to three digits, L001 to L120 and w001 to w900, so every token fits the
    // pattern below and none is a prefix of another.
    for (int line = 1; line <= 120; ++line)
        c.insertText(QStringLiteral("Γραμμή L%1\n").arg(line, 3, 10, QLatin1Char('0')));
    for (int word = 1; word <= 900; ++word)
        c.insertText(QStringLiteral("w%1 ").arg(word, 3, 10, QLatin1Char('0')));
    m_ui->pushPrintToPdf(path("lines.pdf"));
    action(w, "mnuFilePrint")->trigger();
    const QString text = Support::pdfText(path("lines.pdf"));
    QVERIFY(text.count(QLatin1Char('\f')) >= 3);
    QHash<QString, int> seen;
    const QRegularExpression token(QStringLiteral("\\b[Lw]\\d{3}\\b"));
    for (auto it = token.globalMatch(text); it.hasNext();)
        ++seen[it.next().captured()];
    // 1020 distinct tokens each seen once: no line is lost or printed twice where a page ends,
    // among the short lines or inside the long paragraph.
    QCOMPARE(seen.size(), 120 + 900);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1,
                 qPrintable(it.key() + QStringLiteral(" printed %1 times").arg(it.value())));
}

void tst_frmWordPad::printCancelledPrintsNothing()
{
    frmWordPad *w = frmWordPad::openNew();
    type(box(w), QStringLiteral("x"));
    // Cancelling the print dialog prints nothing and says nothing.
    m_ui->pushPrintCancel();
    action(w, "mnuFilePrint")->trigger();
    QCOMPARE(m_ui->printDialogs(), 1);
    QVERIFY(m_ui->messages().isEmpty());
}

void tst_frmWordPad::printOffersAWritablePdfName()
{
    frmWordPad *w = frmWordPad::openNew();
    type(box(w), QStringLiteral("Χειρόγραφο"));
    m_ui->pushFile(path("hand.rtf"));
    action(w, "mnuFileSave")->trigger();
    QCOMPARE(w->docName(), path("hand.rtf"));

    // What Qt's own dialog shows as the file to print into.
    QString offered;
    // The hook opens Qt's own print dialog on the printer the editor prepared, reads the output
    // file name it offers, then rejects it; a print cancel is also queued for the editor's
    // request.
    m_ui->onPrintDialog([&offered](QPrinter &printer) {
        QPrintDialog dialog(&printer);
        dialog.show();
        offered = Support::child<QLineEdit>(&dialog, QStringLiteral("filename"))->text();
        dialog.reject();
    });
    m_ui->pushPrintCancel();
    action(w, "mnuFilePrint")->trigger();
    // The hook is cleared so later print dialogs are not affected.
    m_ui->onPrintDialog({});
    const QFileInfo pdf(offered);
    // The offered PDF takes the document's base name, hand.pdf, in the user's Documents folder,
    // not beside the document in the temporary folder.
    QCOMPARE(pdf.fileName(), QStringLiteral("hand.pdf"));
    QCOMPARE(pdf.absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY2(QFileInfo(pdf.absolutePath()).isWritable(), qPrintable(offered));
    QVERIFY(!offered.contains(m_dir->path()));
}

void tst_frmWordPad::lineWidth_data()
{
    QTest::addColumn<std::optional<QPageSize>>("paper");
    QTest::addColumn<int>("width");
    // The width is the paper width in twips less both margins: A4 is 11906 twips wide, so 11906 -
    // 1440 - 1440 = 9026; Letter gives 12240 - 2880 = 9360; with no paper it is a flat 10000.
    QTest::newRow("A4") << std::optional<QPageSize>(QPageSize(QPageSize::A4)) << 11906 - 2880;
    QTest::newRow("Letter") << std::optional<QPageSize>(QPageSize(QPageSize::Letter))
                            << 12240 - 2880;
    QTest::newRow("no printer") << std::optional<QPageSize>() << 10000;
}

void tst_frmWordPad::lineWidth()
{
    QFETCH(std::optional<QPageSize>, paper);
    QFETCH(int, width);
    QCOMPARE(RichTextPrint::lineWidth(paper, 1440, 1440), width);
}

void tst_frmWordPad::longDocumentIsAJob()
{
    // A few megabytes of a million short paragraphs: far past what the editor opens.
    {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
        const QByteArray paragraph = "\\par x";
        // 1.2 million pieces of six bytes make about 7 MB and twelve times the 100,000 paragraph
        // limit; reserving first avoids regrowing the array in the loop.
        rtf.reserve(rtf.size() + 1200000 * paragraph.size() + 1);
        for (int i = 0; i < 1200000; ++i)
            rtf += paragraph;
        writeFile(path("long.rtf"), rtf + '}');
    }
    // Long enough to take a while, short enough to open.
    {
        QByteArray rtf = "{\\rtf1\\ansi ";
        // 20,000 lines stay under the limit, so this file opens.
        for (int i = 1; i <= 20000; ++i)
            rtf += "line " + QByteArray::number(i) + "\\par ";
        writeFile(path("many.rtf"), rtf + '}');
    }
    writeFile(path("short.rtf"), "{\\rtf1 before\\par}");
    frmWordPad *w = frmWordPad::openNew();
    m_ui->pushFile(path("short.rtf"));
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("before"));
    QTextDocument *const shown = box(w)->document();
    QVERIFY(QTest::qWaitForWindowExposed(w->window()));

    // The longest pause between events over 400 ms of doing nothing is the baseline that
    // liveAsIdle compares each open below against.
    qint64 idle = 0;
    {
        const Support::EventGap gap;
        QTest::qWait(400);
        idle = gap.longest().ms;
    }

    // The long file: the window lives, memory stays low, and it is refused with the reason.
    const double before = Support::rssAnonMb();
    double peak = before;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&peak] { peak = qMax(peak, Support::rssAnonMb()); });
    sample.start(10);
    {
        const Support::EventGap gap;
        m_ui->pushFile(path("long.rtf"));
        action(w, "mnuFileOpen")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
        QString why;
        QVERIFY2(Support::liveAsIdle(gap.longest(), idle, &why, 250), qPrintable(why));
    }
    sample.stop();
    peak = qMax(peak, Support::rssAnonMb());
    // The growth must stay under the bound memoryBoundMb gives for 200; on failure the message
    // shows the peak.
    QVERIFY2(peak - before < Support::memoryBoundMb(200), qPrintable(QString::number(peak)));
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->lastMessage().text,
             QStringLiteral("Το αρχείο δεν μπορεί να ανοίξει.\n") + path("long.rtf") +
                 QStringLiteral("\nΤο έγγραφο έχει πάνω από 100.000 παραγράφους· ο Κειμενογράφος "
                                "δεν ανοίγει τόσο μεγάλα έγγραφα."));
    // The refused file leaves the same document object in the box, not only the same text.
    QCOMPARE(box(w)->document(), shown);
    QCOMPARE(w->docName(), path("short.rtf"));

    // Stopped as soon as it shows: the editor as it was, and not a word.
    Support::cancelWhenProgressShows(this);
    {
        const Support::EventGap gap;
        m_ui->pushFile(path("many.rtf"));
        action(w, "mnuFileOpen")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
        QString why;
        QVERIFY2(Support::liveAsIdle(gap.longest(), idle, &why, 250), qPrintable(why));
    }
    QCOMPARE(box(w)->document(), shown);
    QCOMPARE(box(w)->toPlainText(), QStringLiteral("before"));
    QCOMPARE(w->docName(), path("short.rtf"));
    QVERIFY(!w->docChanged());
    QCOMPARE(m_ui->messages().size(), 1);

    // Read to its end it opens whole, and what is typed next is a change.
    m_ui->pushFile(path("many.rtf"));
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(box(w)->document()->blockCount(), 20000);
    QCOMPARE(box(w)->document()->lastBlock().text(), QStringLiteral("line 20000"));
    QCOMPARE(w->docName(), path("many.rtf"));
    QVERIFY(!w->docChanged());
    typeKeys(w, QStringLiteral("z"));
    QVERIFY(w->docChanged());
    // Typing after a whole open marks the document changed and can be undone.
    QVERIFY(box(w)->document()->isUndoAvailable());
}

void tst_frmWordPad::documentsOfEveryShapeKeepTheWindowLive_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Which limit refuses it ("lines", "paragraph"), or empty when the document opens.
    QTest::addColumn<QString>("refused");
    // Text the opened document holds.
    QTest::addColumn<QString>("holds");
    // The RTF header and font table that each generated row starts with.
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
    const auto repeated = [](const QByteArray &piece, int times) {
        QByteArray out;
        out.reserve(piece.size() * times);
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    // 400,000 line breaks in one paragraph are refused by the line limit; 60,000 open, and their
    // breaks read as newlines in the plain text.
    QTest::newRow("one paragraph of 400,000 line breaks")
        << head + repeated("ab\\line ", 400000) + '}' << QStringLiteral("lines") << QString();
    QTest::newRow("one paragraph of 60,000 line breaks")
        << head + repeated("ab\\line ", 60000) + "end}" << QString() << QStringLiteral("ab\nab");
    // 30 MB with no paragraph break is refused for its length; exactly MaxParagraphCharacters is
    // accepted, so the limit includes its edge.
    QTest::newRow("30 MB without a break") << head + QByteArray(30 * 1024 * 1024, 'x') + '}'
                                           << QStringLiteral("paragraph") << QString();
    QTest::newRow("a long paragraph under the limit")
        << head + QByteArray(RtfReader::MaxParagraphCharacters, 'y') + '}' << QString()
        << QStringLiteral("yyy");
    // QFINDTESTDATA finds the sample beside the test sources; its table cells are expected to read
    // as text parted by tabs and rows by newlines.
    QFile nested(QFINDTESTDATA("rtf/wordnested.rtf"));
    QVERIFY(nested.open(QIODevice::ReadOnly));
    QTest::newRow("a word processor's nested tables")
        << nested.readAll() << QString() << QStringLiteral("Петров\tІванов\t\nПетренко\tСидоренко");
}

// However a document is shaped, the window turns its events as an idle loop does while it opens
// and as it shows: what its layout would cost is refused in Greek before the layout, and a long
// paragraph of many lines is laid out a slice at a time.
void tst_frmWordPad::documentsOfEveryShapeKeepTheWindowLive()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, refused);
    QFETCH(QString, holds);
    writeFile(path("shape.rtf"), rtf);
    // Cleared once written so the large data does not sit in memory while the open is measured.
    rtf.clear();
    frmWordPad *w = frmWordPad::openNew();
    QVERIFY(QTest::qWaitForWindowExposed(w->window()));
    // The idle baseline is taken once the window is exposed, before the open starts.
    const qint64 idle = Support::idleGapMs();
    {
        const Support::EventGap gap;
        m_ui->pushFile(path("shape.rtf"));
        action(w, "mnuFileOpen")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
        // Shown a while: the rest is laid out a slice at a time.
        QTest::qWait(300);
        QString why;
        QVERIFY2(Support::liveAsIdle(gap.longest(), idle, &why, 100), qPrintable(why));
    }
    if (!refused.isEmpty()) {
        QCOMPARE(m_ui->messages().size(), 1);
        // Said in the program's own locale, which the fixture sets.
        const QString reason = refused == QLatin1String("lines") ? RtfReader::tooManyLines()
                                                                 : RtfReader::tooLongAParagraph();
        QVERIFY2(m_ui->lastMessage().text.endsWith(reason),
                 qPrintable(m_ui->lastMessage().text.right(300)));
        // A refused document leaves the new window's box empty.
        QCOMPARE(box(w)->toPlainText(), QString());
        return;
    }
    QCOMPARE(m_ui->messages().size(), 0);
    const QTextDocument *document = box(w)->document();
    QVERIFY2(document->toPlainText().contains(holds),
             qPrintable(document->toPlainText().left(200)));
    // QTextBlock::length counts the block's separator, hence the + 1: no block may hold more than
    // the paragraph limit.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        QVERIFY(b.length() <= RtfReader::MaxParagraphCharacters + 1);
    // Saved and opened again, the same text.
    typeKeys(w, QStringLiteral("z"));
    // The text with the typed z is what Save As writes and the reopen must give back.
    const QString text = document->toPlainText();
    m_ui->pushFile(path("again.rtf"));
    action(w, "mnuFileSaveAs")->trigger();
    m_ui->pushFile(path("again.rtf"));
    action(w, "mnuFileOpen")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(box(w)->toPlainText(), text);
}

void tst_frmWordPad::pasteAfterAFailedSaveAsWithTwoWindows()
{
    // The sequence that once ended in a crash, replayed under the address checker.
    frmWordPad *first = frmWordPad::openNew();
    frmWordPad *second = frmWordPad::openNew();
    typeKeys(first, QStringLiteral("first"));
    m_ui->pushFile(path("missing/folder/x.rtf"));
    action(first, "mnuFileSaveAs")->trigger();
    QVERIFY(m_ui->lastMessage().text.startsWith(QStringLiteral("Το αρχείο δεν αποθηκεύτηκε.")));

    // Copied with the keys while its text is selected and it has the focus; then the window
    // goes, its selection still there, without saving.
    box(first)->selectAll();
    // Ctrl+C goes to the focused box with its whole text selected, putting first on the clipboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    // Paste is enabled in the other window as soon as the clipboard holds text.
    QVERIFY(action(second, "mnuEditPaste")->isEnabled());
    // The QPointer turns null once the closed window is deleted, which QTRY_VERIFY waits for.
    const QPointer<frmWordPad> gone = first;
    m_ui->pushAnswer(MsgAnswer::No);
    QVERIFY(first->close());
    QTRY_VERIFY(gone.isNull());
    // A window torn down at once, as the program's end does, its box with the focus and a
    // selection.
    frmWordPad *third = frmWordPad::openNew();
    typeKeys(third, QStringLiteral("third"));
    box(third)->selectAll();
    QVERIFY(box(third)->hasFocus());
    // Deleting the parent widget destroys the window and its box at once, with the focus and
    // selection still in the box.
    delete third->parentWidget();

    typeKeys(second, QStringLiteral("second "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    action(second, "tbPaste")->trigger();
    // Both Ctrl+V and the toolbar paste insert first after the typed text, so the clipboard
    // content outlives the window it came from and the deletion of the third.
    QCOMPARE(box(second)->toPlainText(), QStringLiteral("second firstfirst"));
    // Text put on the clipboard from outside the editor is pasted as well.
    QApplication::clipboard()->setText(QStringLiteral("άλλο"));
    action(second, "mnuEditPaste")->trigger();
    QVERIFY(box(second)->toPlainText().contains(QStringLiteral("άλλο")));
}

void tst_frmWordPad::onlyRegularFilesAreRead()
{
    // A FIFO and a folder, each with a .rtf name, so only the kind of entry can refuse them.
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe.rtf")).constData(), 0600) == 0);
    QVERIFY(QDir().mkpath(path("folder.rtf")));
    // Should the open wait on the FIFO after all, a writer frees it and the test fails, not hangs.
    std::atomic<bool> done = false;
    // The helper waits up to 200 × 50 ms, 10 s, unless done is set, then opens the FIFO for
    // writing without blocking; that open lets a reader stuck opening the FIFO go on, and with no
    // reader it fails and nothing is closed.
    std::thread unblock([&done, fifo = QFile::encodeName(path("pipe.rtf"))] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
    });
    frmWordPad *w = frmWordPad::openNew();
    // Each entry is refused with a message naming the path and the kind of entry, and the document
    // stays untitled.
    for (const auto &[name, reason] :
         {std::pair{"pipe.rtf", "Είναι σωλήνωση (FIFO), όχι αρχείο· δεν διαβάστηκε."},
          std::pair{"folder.rtf", "Είναι φάκελος, όχι αρχείο."}}) {
        m_ui->pushFile(path(name));
        action(w, "mnuFileOpen")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
        QCOMPARE(m_ui->lastMessage().text, QStringLiteral("Το αρχείο δεν μπορεί να ανοίξει.\n") +
                                               path(name) + u'\n' + QString::fromUtf8(reason));
        QCOMPARE(w->docName(), QStringLiteral(" (Ανώνυμο)"));
    }
    QCOMPARE(m_ui->messages().size(), 2);
    // done ends the helper's wait early, and join waits for the thread, which refers to done on
    // this stack, before the test returns.
    done = true;
    unblock.join();
}

QTEST_MAIN(tst_frmWordPad)
#include "tst_frmWordPad.moc"
