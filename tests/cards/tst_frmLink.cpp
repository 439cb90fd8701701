// The link editor: new and edited links, folder links, missing files, opening a file.
#include "LinkFixture.h"
#include "cards/LinkFiles.h"
#include "cards/frmLink.h"
#include "data/Links.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

using Support::child;

// Tests the link editor frmLink and the LinkFiles helpers against real files under the fixture's
// home folder and the Links table. Window tests go through run(), which hooks the next modal
// window, lets a lambda drive it, and rejects it only if it is still open. The outcome is then
// read back through linkRow and linkCount. A test picks new-link mode by setting NowCode, or edit
// mode by setting EditDate and aa. Answers pushed onto the fixture's ui decide each message box,
// and pendingAnswers shows whether they were used. The last two data-driven tests call
// LinkFiles::exists and LinkFiles::open directly, without a window.
class tst_frmLink : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Each test starts from a fresh fixture. m_docs then holds two files and one empty subfolder,
    // so the file list shows two entries and the folder tree shows one child.
    void init();
    // Tears down what startFixture built, so no files, rows or recorded messages carry over from
    // one test to the next.
    void cleanup();

    void newLinkStoresFileOrFolder_data();
    void newLinkStoresFileOrFolder();
    void emptyDescriptionIsRefused();
    void closingAsksOnlyWhenChanged_data();
    void closingAsksOnlyWhenChanged();
    void editShowsTheStoredFileAndSavesItAgain_data();
    void editShowsTheStoredFileAndSavesItAgain();
    void folderLinkToAnEmptyFolderEditsNormally();
    void missingFileIsReportedAndTheWindowCloses();
    void vanishedLinkIsReported();
    void linkDeletedWhileEditedIsNotBroughtBack();
    void folderListMovesIntoASubfolder();
    void unreadableDriveAsksUntilCancelled();
    void openFileOpensItAndRefusesPrograms();
    void existsFollowsTheDisk_data();
    void existsFollowsTheDisk();
    void openBuildsTheFileUrl_data();
    void openBuildsTheFileUrl();

private:
    // Runs the editor modally; act works on the shown window, which is closed afterwards if
    // act left it open. The result of exec().
    int run(frmLink &w, const std::function<void(frmLink *)> &act);
    // Inserts the row through LinkFixture and returns its aa key. The path is stored as given,
    // which lets tests seed links written with backslashes.
    qint64 addLink(qint64 card, const QString &description, const QString &path);
    // Builds the record from three separate scalar queries on the same aa, one for each column the
    // tests compare.
    [[nodiscard]] Links::Record linkRow(qint64 aa);
    [[nodiscard]] int linkCount();
    // Writes the file at a path relative to the home folder and returns the full path, which tests
    // then store as a link.
    QString makeFile(const QString &relative, const QByteArray &bytes = "x");

    QString m_docs; // a folder with two documents and an empty subfolder
};

void tst_frmLink::init()
{
    startFixture(Data::InHome);
    // The Greek names make every path in these tests non-ASCII, from the disk through the list
    // widgets to the stored link.
    m_docs = m_home->file(QStringLiteral("Έγγραφα"));
    // mkpath creates Έγγραφα and its empty subfolder in one call, so the two files below are
    // written into a folder that already exists.
    QVERIFY(QDir().mkpath(m_docs + QStringLiteral("/Κενός")));
    makeFile(QStringLiteral("Έγγραφα/συμβόλαιο.pdf"));
    makeFile(QStringLiteral("Έγγραφα/Ακτινογραφία.png"));
}

void tst_frmLink::cleanup()
{
    finishFixture();
}

int tst_frmLink::run(frmLink &w, const std::function<void(frmLink *)> &act)
{
    // The hook must be installed before exec(), because exec() blocks until the window closes.
    Support::onNextModal([act](QWidget *modal) {
        // The cast check fails the test if some other modal window appears before the editor.
        auto *dlg = qobject_cast<frmLink *>(modal);
        QVERIFY(dlg);
        act(dlg);
        // Rejects only a window that act left open. A window that saved or closed itself keeps its
        // own result, and that result is what exec() returns.
        if (dlg->isVisible())
            dlg->reject();
    });
    return w.exec();
}

qint64 tst_frmLink::addLink(qint64 card, const QString &description, const QString &path)
{
    return LinkFixture::addLink(*m_data, card, description, path);
}

Links::Record tst_frmLink::linkRow(qint64 aa)
{
    Links::Record r;
    r.aa = aa;
    r.codeCards = m_data->scalar(QStringLiteral("SELECT codecards FROM Links WHERE aa = ?"), {aa})
                      .toLongLong();
    r.description =
        m_data->scalar(QStringLiteral("SELECT \"ΠΕΡΙΓΡΑΦΗ\" FROM Links WHERE aa = ?"), {aa})
            .toString();
    r.link = m_data->scalar(QStringLiteral("SELECT \"ΣΥΝΔΕΣΗ\" FROM Links WHERE aa = ?"), {aa})
                 .toString();
    return r;
}

int tst_frmLink::linkCount()
{
    return m_data->scalar(QStringLiteral("SELECT count(*) FROM Links")).toInt();
}

QString tst_frmLink::makeFile(const QString &relative, const QByteArray &bytes)
{
    return LinkFixture::writeFile(m_home->file(relative), bytes);
}

void tst_frmLink::newLinkStoresFileOrFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored"); // relative to the documents folder

    // The stored link is the documents folder plus the file name, e.g. m_docs + "/συμβόλαιο.pdf".
    QTest::newRow("file") << QStringLiteral("συμβόλαιο.pdf") << QStringLiteral("/συμβόλαιο.pdf");
    // With no file chosen, the link is the folder itself with a trailing separator, m_docs + "/".
    QTest::newRow("folder only, trailing separator") << QString() << QStringLiteral("/");
}

void tst_frmLink::newLinkStoresFileOrFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, stored);

    frmLink w;
    // NowCode is the card that receives the new link. With EditDate left unset the window opens in
    // new-link mode, which the title confirms.
    w.NowCode = 7;
    const int result = run(w, [&](frmLink *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral(" Καταχώρηση Νέας Σύνδεσης !"));
        QVERIFY(d->setFolder(m_docs));
        auto *files = child<QListWidget>(d, "File1");
        // setFolder lists only files, sorted, so Ακτινογραφία.png comes before συμβόλαιο.pdf and
        // the subfolder Κενός is not listed.
        QCOMPARE(files->count(), 2); // the subfolder is not a file
        QCOMPARE(files->item(0)->text(), QStringLiteral("Ακτινογραφία.png"));
        // After setFolder no file is selected; the file is chosen explicitly in the next step.
        QCOMPARE(d->selectedFile(), QString());
        if (!file.isEmpty())
            files->findItems(file, Qt::MatchExactly).first()->setSelected(true);
        // Two blanks pass the description check and are stored as typed, unlike the empty text
        // refused in emptyDescriptionIsRefused.
        child<QLineEdit>(d, "Text1")->setText(QStringLiteral("  "));
        // Command2 saves, and the window closes itself, so run() does not reject it and exec()
        // returns Accepted.
        QTest::mouseClick(child<QPushButton>(d, "Command2"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(linkCount(), 1);
    // The table started empty, so max(aa) is the row this save just added.
    const qint64 aa = m_data->scalar(QStringLiteral("SELECT max(aa) FROM Links")).toLongLong();
    const Links::Record r = linkRow(aa);
    QCOMPARE(r.codeCards, 7);
    QCOMPARE(r.description, QStringLiteral("  ")); // blanks are a description
    QCOMPARE(r.link, m_docs + stored);
    QVERIFY(m_home->ui().messages().isEmpty());

    // The next new link starts where this one was made, with an empty description.
    frmLink again;
    // A second window in the same fixture opens in the folder used last, while the description
    // starts empty.
    run(again, [&](frmLink *d) {
        QCOMPARE(d->folder(), m_docs);
        QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QString());
    });
}

void tst_frmLink::emptyDescriptionIsRefused()
{
    frmLink w;
    w.NowCode = 3;
    run(w, [&](frmLink *d) {
        // No description is typed, so the save must be refused before anything reaches the table.
        d->setFolder(m_docs);
        QTest::mouseClick(child<QPushButton>(d, "Command2"), Qt::LeftButton);
        // The refusal keeps the window open, shows one message with no icon, and puts the focus
        // back in Text1.
        QVERIFY(d->isVisible());
        QCOMPARE(
            m_home->ui().messageTexts(),
            QStringList{QStringLiteral("Δεν έχετε συμπληρώσει την Περιγραφή του συνδέσμου !")});
        QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::None);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "Text1"));
    });
    QCOMPARE(linkCount(), 0);
}

void tst_frmLink::closingAsksOnlyWhenChanged_data()
{
    // The loop below builds eight rows, one for each closing way and answer.
    QTest::addColumn<bool>("change"); // a description typed and a file chosen
    QTest::addColumn<bool>("escape"); // else "Έξοδος"
    QTest::addColumn<int>("answer");  // MsgAnswer; Ok: no question
    QTest::addColumn<int>("stored");  // links then
    QTest::addColumn<bool>("stays");
    // An answer of Ok means no question is expected and none is pushed. Yes saves one link, No
    // closes without saving, and Cancel keeps the window open.
    for (const bool escape : {false, true}) {
        const char *way = escape ? "Escape" : "exit";
        QTest::addRow("unchanged, %s", way) << false << escape << int(MsgAnswer::Ok) << 0 << false;
        QTest::addRow("changed, %s, yes", way)
            << true << escape << int(MsgAnswer::Yes) << 1 << false;
        QTest::addRow("changed, %s, no", way) << true << escape << int(MsgAnswer::No) << 0 << false;
        QTest::addRow("changed, %s, cancel", way)
            << true << escape << int(MsgAnswer::Cancel) << 0 << true;
    }
}

void tst_frmLink::closingAsksOnlyWhenChanged()
{
    QFETCH(bool, change);
    QFETCH(bool, escape);
    QFETCH(int, answer);
    QFETCH(int, stored);
    QFETCH(bool, stays);
    frmLink w;
    w.NowCode = 3;
    run(w, [&](frmLink *d) {
        // Changed means both a chosen file and a typed description. The unchanged case only
        // focuses Text1, so that Escape reaches the window.
        if (change) {
            QVERIFY(d->setFolder(m_docs));
            child<QListWidget>(d, "File1")->item(0)->setSelected(true);
            Keys::typeInto(child<QLineEdit>(d, "Text1"), QStringLiteral("Σημείωμα"));
        } else {
            Keys::focus(child<QLineEdit>(d, "Text1"));
        }
        // An answer is pushed only when a question is expected. pendingAnswers returning 0 then
        // shows that it was used, and a message count of 0 shows that an unchanged window asked
        // nothing.
        if (answer != int(MsgAnswer::Ok))
            m_home->ui().pushAnswer(MsgAnswer(answer));
        if (escape)
            Keys::press(Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(d, "Command3"), Qt::LeftButton);
        QCOMPARE(m_home->ui().pendingAnswers(), 0);
        QCOMPARE(m_home->ui().messages().size(), answer == int(MsgAnswer::Ok) ? 0 : 1);
        if (answer != int(MsgAnswer::Ok))
            QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(d->isVisible(), stays);
        if (stays)
            QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("Σημείωμα"));
        // What the test leaves open goes without a question.
        child<QLineEdit>(d, "Text1")->clear();
        child<QListWidget>(d, "File1")->clearSelection();
    });
    // Only the Yes rows leave a link in the table.
    QCOMPARE(linkCount(), stored);
}

void tst_frmLink::editShowsTheStoredFileAndSavesItAgain_data()
{
    QTest::addColumn<bool>("backslashes");
    QTest::newRow("stored as written here") << false;
    QTest::newRow("stored with \\ separators") << true;
}

void tst_frmLink::editShowsTheStoredFileAndSavesItAgain()
{
    QFETCH(bool, backslashes);
    const QString path = m_docs + QStringLiteral("/συμβόλαιο.pdf");
    QString stored = path;
    // The backslash row checks that a link stored with '\' separators still finds its folder and
    // file.
    if (backslashes)
        stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qint64 aa = addLink(5, QStringLiteral("Συμβόλαιο"), stored);

    frmLink w;
    // EditDate together with aa selects edit mode, and the window loads NowCode from the row,
    // giving 5 here.
    w.EditDate = true;
    w.aa = aa;
    const int result = run(w, [&](frmLink *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral(" Διόρθωση Σύνδεσης!"));
        QCOMPARE(d->folder(), m_docs);
        QCOMPARE(d->selectedFile(), QStringLiteral("συμβόλαιο.pdf"));
        QCOMPARE(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("Συμβόλαιο"));
        QCOMPARE(d->NowCode, qint64(5));
        auto *drive = child<QComboBox>(d, "Drive1");
        // The current drive entry's data is a prefix of m_docs, and the current tree item carries
        // the folder path in its UserRole data.
        QVERIFY(m_docs.startsWith(drive->currentData().toString()));
        auto *dirs = child<QTreeWidget>(d, "Dir1");
        QCOMPARE(dirs->currentItem()->data(0, Qt::UserRole).toString(), m_docs);
        child<QLineEdit>(d, "Text1")->setText(QStringLiteral("Νέο συμβόλαιο"));
        QTest::mouseClick(child<QPushButton>(d, "Command2"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(linkCount(), 1);
    const Links::Record r = linkRow(aa);
    QCOMPARE(r.description, QStringLiteral("Νέο συμβόλαιο"));
    // The save rewrites the link with '/' separators even when it was stored with '\'.
    QCOMPARE(r.link, path);
    QCOMPARE(r.codeCards, 5);
}

void tst_frmLink::folderLinkToAnEmptyFolderEditsNormally()
{
    const QString empty = m_docs + QStringLiteral("/Κενός");
    // A folder link to an empty folder counts as existing, as in the "empty folder" row of
    // existsFollowsTheDisk. The editor therefore opens and saves without a missing-file message.
    const qint64 aa = addLink(5, QStringLiteral("Φάκελος"), empty + QStringLiteral("/"));
    frmLink w;
    w.EditDate = true;
    w.aa = aa;
    const int result = run(w, [&](frmLink *d) {
        QCOMPARE(d->folder(), empty);
        QCOMPARE(d->selectedFile(), QString());
        QCOMPARE(child<QListWidget>(d, "File1")->count(), 0);
        QTest::mouseClick(child<QPushButton>(d, "Command2"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(m_home->ui().messages().isEmpty());
    // The folder link is saved back unchanged, trailing separator included.
    QCOMPARE(linkRow(aa).link, empty + QStringLiteral("/"));
}

void tst_frmLink::missingFileIsReportedAndTheWindowCloses()
{
    // The file is created, linked and then removed, so the row points to a path that no longer
    // exists.
    const QString gone = makeFile(QStringLiteral("Έγγραφα/παλιό.doc"));
    const qint64 aa = addLink(5, QStringLiteral("Παλιό"), gone);
    QVERIFY(QFile::remove(gone));

    frmLink w;
    w.EditDate = true;
    w.aa = aa;
    // No hook is installed: exec() returns Rejected on its own, with UnloadNow set and EditDate
    // cleared.
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(w.UnloadNow);
    QVERIFY(!w.EditDate);
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Δεν υπάρχει πλέον το αρχείο!")});
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::None);
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::Ok);
    // The row stays for the user to delete from the card.
    QCOMPARE(linkRow(aa).link, gone);
}

void tst_frmLink::vanishedLinkIsReported()
{
    frmLink w;
    w.EditDate = true;
    // The Links table is empty in this fixture, so aa 4242 names no row. The editor reports this
    // with a Critical icon and adds nothing.
    w.aa = 4242;
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Η συγκεκριμένη σύνδεση έχει ακυρωθεί !")});
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(linkCount(), 0);
}

void tst_frmLink::linkDeletedWhileEditedIsNotBroughtBack()
{
    const qint64 aa =
        addLink(5, QStringLiteral("Συμβόλαιο"), m_docs + QStringLiteral("/συμβόλαιο.pdf"));
    frmLink w;
    w.EditDate = true;
    w.aa = aa;
    const int result = run(w, [&](frmLink *d) {
        // The row is deleted while the editor is open. The save then returns Accepted and reports
        // the link as cancelled, but inserts no new row.
        m_data->exec(QStringLiteral("DELETE FROM Links WHERE aa = ?"), {aa});
        QTest::mouseClick(child<QPushButton>(d, "Command2"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Η συγκεκριμένη σύνδεση έχει ακυρωθεί !")});
    QCOMPARE(linkCount(), 0);
}

void tst_frmLink::folderListMovesIntoASubfolder()
{
    // The hidden file sits inside Κενός. Listing that folder must still show no files.
    makeFile(QStringLiteral("Έγγραφα/Κενός/.κρυφό"));
    frmLink w;
    w.NowCode = 1;
    run(w, [&](frmLink *d) {
        d->setFolder(m_docs);
        auto *dirs = child<QTreeWidget>(d, "Dir1");
        QTreeWidgetItem *current = dirs->currentItem();
        QVERIFY(current);
        // The tree lists folders only, so the current item for m_docs has exactly one child,
        // Κενός, and neither of the two files.
        QCOMPARE(current->childCount(), 1);
        QTreeWidgetItem *sub = current->child(0);
        QCOMPARE(sub->text(0), QStringLiteral("Κενός"));
        // Emitting itemActivated stands in for a double click or Enter on the item.
        emit dirs->itemActivated(sub, 0);
        QCOMPARE(d->folder(), m_docs + QStringLiteral("/Κενός"));
        // Hidden files are not listed, as the file check does not find them either.
        QCOMPARE(child<QListWidget>(d, "File1")->count(), 0);
        // The chain above the folder leads back up.
        QTreeWidgetItem *up = dirs->currentItem()->parent();
        QVERIFY(up);
        emit dirs->itemActivated(up, 0);
        QCOMPARE(d->folder(), m_docs);
        QCOMPARE(child<QListWidget>(d, "File1")->count(), 2);
    });
}

void tst_frmLink::unreadableDriveAsksUntilCancelled()
{
    frmLink w;
    w.NowCode = 1;
    run(w, [&](frmLink *d) {
        d->setFolder(m_docs);
        auto *drives = child<QComboBox>(d, "Drive1");
        // A volume that went away after the list was filled.
        const QString gone = m_home->file(QStringLiteral("μονάδα-που-λείπει"));
        drives->addItem(gone, gone);
        drives->setCurrentIndex(drives->count() - 1);
        // Two Ok answers retry and the Cancel stops the loop, so exactly three questions are
        // asked. Each has OkCancel buttons and the title "Error".
        m_home->ui().pushAnswer(MsgAnswer::Ok);
        m_home->ui().pushAnswer(MsgAnswer::Ok);
        m_home->ui().pushAnswer(MsgAnswer::Cancel);
        emit drives->activated(drives->currentIndex());
        QCOMPARE(m_home->ui().messages().size(), 3);
        const ScriptedUi::Message asked = m_home->ui().lastMessage();
        QCOMPARE(asked.text, QStringLiteral("Δεν υπάρχει πρόσβαση, να δοκιμάσω πάλι?"));
        QCOMPARE(asked.buttons, MsgButtons::OkCancel);
        QCOMPARE(asked.title, QStringLiteral("Error"));
        // After the cancel the combo stays on the missing entry, while the folder and file list
        // keep m_docs.
        QCOMPARE(drives->currentData().toString(), gone);
        QCOMPARE(d->folder(), m_docs);
        QCOMPARE(child<QListWidget>(d, "File1")->count(), 2);
    });
}

void tst_frmLink::openFileOpensItAndRefusesPrograms()
{
    // A script file with executable content, created next to the documents.
    makeFile(QStringLiteral("Έγγραφα/εγκατάσταση.sh"), "#!/bin/sh\necho hi\n");
    frmLink w;
    w.NowCode = 1;
    run(w, [&](frmLink *d) {
        d->setFolder(m_docs);
        auto *files = child<QListWidget>(d, "File1");
        auto *open = child<QPushButton>(d, "Command1");
        // Nothing chosen: nothing to open.
        QTest::mouseClick(open, Qt::LeftButton);
        // With nothing selected, clicking Command1 opens nothing.
        QVERIFY(m_home->ui().openedUrls().isEmpty());

        files->findItems(QStringLiteral("συμβόλαιο.pdf"), Qt::MatchExactly)
            .first()
            ->setSelected(true);
        QTest::mouseClick(open, Qt::LeftButton);
        // The chosen pdf is opened as a file URL, which the fixture's ui records instead of
        // launching anything.
        QCOMPARE(m_home->ui().openedUrls(),
                 QList<QUrl>{QUrl::fromLocalFile(m_docs + QStringLiteral("/συμβόλαιο.pdf"))});

        files->findItems(QStringLiteral("εγκατάσταση.sh"), Qt::MatchExactly)
            .first()
            ->setSelected(true);
        // The script is refused: the recorded URLs stay at one, and one message names the file.
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(m_home->ui().openedUrls().size(), 1);
        QCOMPARE(m_home->ui().messages().size(), 1);
        QVERIFY(m_home->ui().lastMessage().text.contains(QStringLiteral("εγκατάσταση.sh")));
    });
}

void tst_frmLink::existsFollowsTheDisk_data()
{
    QTest::addColumn<QString>("stored"); // relative to the home folder
    QTest::addColumn<bool>("exists");

    QTest::newRow("file") << QStringLiteral("/Έγγραφα/συμβόλαιο.pdf") << true;
    QTest::newRow("file with \\ separators") << QStringLiteral("\\Έγγραφα\\συμβόλαιο.pdf") << true;
    QTest::newRow("file gone") << QStringLiteral("/Έγγραφα/λείπει.pdf") << false;
    QTest::newRow("folder with files") << QStringLiteral("/Έγγραφα/") << true;
    QTest::newRow("empty folder") << QStringLiteral("/Έγγραφα/Κενός/") << true;
    QTest::newRow("empty folder with \\") << QStringLiteral("\\Έγγραφα\\Κενός\\") << true;
    QTest::newRow("folder gone") << QStringLiteral("/Έγγραφα/Άλλος/") << false;
    QTest::newRow("empty link") << QString() << false;
}

void tst_frmLink::existsFollowsTheDisk()
{
    QFETCH(QString, stored);
    QFETCH(bool, exists);
    QString home = m_home->path();
    // A stored part starting with '\' makes the home prefix use '\' as well, so the whole path has
    // one separator kind; e.g. "/tmp/h" becomes "\tmp\h".
    if (stored.startsWith(QLatin1Char('\\')))
        home.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The empty row passes the empty string itself. Prefixing it with home would name the home
    // folder, which exists.
    QCOMPARE(LinkFiles::exists(stored.isEmpty() ? stored : home + stored), exists);
}

void tst_frmLink::openBuildsTheFileUrl_data()
{
    QTest::addColumn<QString>("stored"); // relative to the home folder
    // Expected URLs always use '/' separators, and a folder link opens as the folder with its
    // trailing separator.
    QTest::addColumn<QString>("opened"); // "" when refused

    QTest::newRow("file") << QStringLiteral("/Έγγραφα/συμβόλαιο.pdf")
                          << QStringLiteral("/Έγγραφα/συμβόλαιο.pdf");
    QTest::newRow("file with \\ separators")
        << QStringLiteral("\\Έγγραφα\\συμβόλαιο.pdf") << QStringLiteral("/Έγγραφα/συμβόλαιο.pdf");
    QTest::newRow("folder link") << QStringLiteral("\\Έγγραφα\\Κενός\\")
                                 << QStringLiteral("/Έγγραφα/Κενός/");
    QTest::newRow("windows program") << QStringLiteral("/Έγγραφα/setup.exe") << QString();
    QTest::newRow("script") << QStringLiteral("\\Έγγραφα\\run.sh") << QString();
}

void tst_frmLink::openBuildsTheFileUrl()
{
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    // Both program files are written for every row, under the names that the refused rows point
    // to.
    makeFile(QStringLiteral("Έγγραφα/setup.exe"), "MZ");
    makeFile(QStringLiteral("Έγγραφα/run.sh"), "#!/bin/sh\n");
    QString home = m_home->path();
    if (stored.startsWith(QLatin1Char('\\')))
        home.replace(QLatin1Char('/'), QLatin1Char('\\'));

    LinkFiles::open(home + stored);
    ScriptedUi &ui = m_home->ui();
    if (opened.isEmpty()) {
        QVERIFY(ui.openedUrls().isEmpty());
        QCOMPARE(ui.messages().size(), 1);
        // A refusal records no URL and shows one message with an Exclamation icon.
        QCOMPARE(ui.lastMessage().icon, MsgIcon::Exclamation);
    } else {
        // The expected URL is built from the '/' form of the home path, even when the link was
        // passed with '\' separators.
        QCOMPARE(ui.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(m_home->path() + opened)});
        QVERIFY(ui.messages().isEmpty());
    }
}

QTEST_MAIN(tst_frmLink)
#include "tst_frmLink.moc"
