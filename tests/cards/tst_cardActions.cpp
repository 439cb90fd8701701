/*
 * Tests the buttons beside the card window's fields against the single card that init inserts,
 * under a clock fixed at 10:30 on 2006-03-05. Each test builds a fresh frmAddress through open(),
 * which keeps it in a QPointer that child() and command() look up in. The checks read what the
 * scripted UI recorded (opened URLs, beeps, messages, file dialogs) and the Cards table. Photo and
 * "today" buttons are checked in view mode and after CardEdit; the category and dial buttons are
 * checked for being disabled when rights or the dialler rule them out.
 */
#include "CardFixture.h"
#include "cards/CardPhoto.h"
#include "cards/frmAddress.h"
#include "fields/frmCategory.h"
#include "platform/DatePicker.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

// The buttons beside the card's fields.
class tst_cardActions : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mailAndWebUrls_data();
    void mailAndWebUrls();
    void photoInsertDeleteCancel();
    void photoButtonsAndTodayOnlyWhileEditing();
    void todayStampsTheLastVisit();
    void categoryButtonOpensTheEditor();
    void categoryButtonRefusedForRestrictedUsers();
    void dialButtonsWaitForTheDialler();

private:
    frmAddress *open();
    // Looks up by object name inside m_window, so open() must have been called first.
    template<class T> T *child(const QString &name) { return Support::child<T>(m_window, name); }
    // Toolbar commands: 9 saves, 10 cancels.
    void command(int k);

    // Turns null if the window is deleted, so no test holds a dangling pointer.
    QPointer<frmAddress> m_window;
};

void tst_cardActions::init()
{
    startFixture();
    m_home->ui().setNow(QDateTime(QDate(2006, 3, 5), QTime(10, 30)));
    // Points the window at this test's data folder, which holds the card inserted next.
    MainMod::gDataPath = m_data->folder();
    // A card that saves as it stands.
    CardFixture::addCardWith(*m_data,
                             {{QStringLiteral("επωνυμο"), QStringLiteral("Παπάς")},
                              {QStringLiteral("ονομα"), QStringLiteral("Άννα")},
                              {QStringLiteral("category"), 1},
                              {QStringLiteral("ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ"), QStringLiteral("2001-02-03")}});
}

void tst_cardActions::cleanup()
{
    finishFixture();
}

frmAddress *tst_cardActions::open()
{
    m_window = new frmAddress;
    m_window->show();
    return m_window;
}

void tst_cardActions::command(int k)
{
    // The toolbar commands are QLabels named lblClick_<k>; a label has no click(), so the mouse
    // click is simulated on it.
    QTest::mouseClick(child<QLabel>(QStringLiteral("lblClick_%1").arg(k)), Qt::LeftButton);
}

void tst_cardActions::mailAndWebUrls_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened"); // "" = nothing opened
    QTest::addColumn<int>("beeps");

    const QString mail = QStringLiteral("Text7_13"), web = QStringLiteral("Text7_14");
    QTest::newRow("e-mail of 4 characters") << mail << "Command5"
                                            << "a@b."
                                            << "" << 0;
    QTest::newRow("e-mail of 5 characters") << mail << "Command5"
                                            << "a@b.g"
                                            << "mailto:a@b.g" << 0;
    // A query part or a javascript scheme in the e-mail box is refused with one beep and nothing
    // opened.
    QTest::newRow("e-mail with a header") << mail << "Command5"
                                          << "a@b.gr?cc=c@d.gr"
                                          << "" << 1;
    QTest::newRow("javascript as e-mail") << mail << "Command5"
                                          << "javascript:alert(1)"
                                          << "" << 1;
    QTest::newRow("web of 3 characters") << web << "Command6"
                                         << "a.g"
                                         << "" << 0;
    QTest::newRow("web of 4 characters") << web << "Command6"
                                         << "a.gr"
                                         << "http://a.gr" << 0;
    QTest::newRow("web with its scheme") << web << "Command6"
                                         << "https://x.gr/a"
                                         << "https://x.gr/a" << 0;
    // Scripts and local files in the web box are refused with one beep.
    QTest::newRow("javascript as web") << web << "Command6"
                                       << "javascript:alert(1)"
                                       << "" << 1;
    QTest::newRow("file as web") << web << "Command6"
                                 << "file:///etc/passwd"
                                 << "" << 1;
}

void tst_cardActions::mailAndWebUrls()
{
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, opened);
    QFETCH(int, beeps);
    open();
    // View mode: these buttons work on whatever the field shows.
    child<QLineEdit>(field)->setText(text);
    auto *b = child<QPushButton>(button);
    // In view mode these two buttons are enabled.
    QVERIFY(b->isEnabled());
    b->click();
    const auto &urls = m_home->ui().openedUrls();
    if (opened.isEmpty()) {
        QVERIFY(urls.isEmpty());
    } else {
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls.first().toString(), opened);
    }
    QCOMPARE(m_home->ui().beeps(), beeps);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_cardActions::photoInsertDeleteCancel()
{
    // A real 8x6 red PNG is written and its bytes kept, to compare with what the card stores after
    // the round trip.
    const QString png = m_home->file(QStringLiteral("photo.png"));
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(png));
    QFile pngFile(png);
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = pngFile.readAll();
    // A file with a picture's extension that holds plain text.
    const QString notAPicture = m_home->file(QStringLiteral("notes.jpg"));
    {
        QFile f(notAPicture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // Reads the photo column of the single card.
    auto stored = [this] { return m_data->scalar(QStringLiteral("SELECT photo FROM Cards")); };
    // Queues the path as the next file dialog's answer, then presses the insert button; an empty
    // path answers as a cancelled dialog.
    auto insert = [this](const QString &path) {
        m_home->ui().pushFile(path);
        child<QPushButton>(QStringLiteral("Command1"))->click();
    };

    open();
    // The notes page, where the photo's commands are.
    m_window->selectTab(3);
    auto *image = child<QLabel>(QStringLiteral("Image1"));
    QString why;
    QVERIFY2(Support::seenWhole(image, &why), qPrintable(why));
    // The photo's commands whole on the page, their captions inside them on two lines.
    for (const char *name : {"Command1", "Command3"}) {
        auto *b = child<QPushButton>(QString::fromLatin1(name));
        QVERIFY2(Support::seenWhole(b, &why), qPrintable(why));
        // The room is the button less 4 px left and right and 2 px top and bottom; the
        // word-wrapped caption's bounding box must fit inside it.
        const QRect room = b->rect().adjusted(4, 2, -4, -2);
        const QRect need =
            b->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        QVERIFY2(room.contains(need), qPrintable(b->text()));
    }
    // The card was inserted without a photo, so the picture starts empty.
    QVERIFY(image->pixmap().isNull());

    // Inserted, then cancelled: the card keeps no photo.
    m_window->CardEdit();
    // The notes page is chosen again after each CardEdit, before the photo button is used.
    m_window->selectTab(3);
    insert(png);
    QVERIFY(!image->pixmap().isNull());
    // The first file dialog's filter must offer *.png.
    QVERIFY(m_home->ui().fileDialogs().first().opts.filter.contains(QStringLiteral("*.png")));
    command(10);
    QVERIFY(!m_window->OnEdit());
    QVERIFY(image->pixmap().isNull());
    // Cancel drops the inserted photo from both the window and the table.
    QVERIFY(stored().toByteArray().isEmpty());

    // Inserted and saved: the file's bytes come back whole.
    m_window->CardEdit();
    m_window->selectTab(3);
    insert(png);
    command(9);
    QVERIFY(!m_window->OnEdit());
    // CardPhoto::toFile of the stored value must give back the file's bytes exactly.
    QCOMPARE(CardPhoto::toFile(stored().toByteArray()), pngBytes);

    // A cancelled dialog, then a file that is no picture: the photo stays, and the user is told.
    m_window->CardEdit();
    m_window->selectTab(3);
    // The cancelled dialog and then the text file leave the picture shown in the window as it was.
    insert(QString());
    insert(notAPicture);
    QVERIFY(!image->pixmap().isNull());

    // Deleted and saved: no photo.
    child<QPushButton>(QStringLiteral("Command3"))->click();
    // Deleting clears the picture at once, before the save writes an empty photo.
    QVERIFY(image->pixmap().isNull());
    command(9);
    QVERIFY(stored().toByteArray().isEmpty());
    // The file that is no picture was named, and nothing else was said.
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY2(m_home->ui().messages().first().text.contains(QStringLiteral("δεν είναι εικόνα")),
             qPrintable(m_home->ui().messages().first().text));
}

void tst_cardActions::photoButtonsAndTodayOnlyWhileEditing()
{
    open();
    // These three are disabled in view mode and enabled after CardEdit, while the four checked
    // next are enabled even in view mode.
    const QStringList editOnly{"Command1", "Command3", "cmdΣήμερα"};
    for (const QString &b : editOnly)
        QVERIFY2(!child<QPushButton>(b)->isEnabled(), qPrintable(b));
    for (const char *b : {"Command5", "Command6", "Command2", "cmdMemo_3"})
        QVERIFY2(child<QPushButton>(QString::fromUtf8(b))->isEnabled(), b);
    m_window->CardEdit();
    for (const QString &b : editOnly)
        QVERIFY2(child<QPushButton>(b)->isEnabled(), qPrintable(b));
}

void tst_cardActions::todayStampsTheLastVisit()
{
    open();
    auto *box = child<QLineEdit>(QStringLiteral("txtΤελευταία"));
    // The stored ISO date 2001-02-03 is shown as day/month/year.
    QCOMPARE(box->text(), QStringLiteral("03/02/2001"));
    m_window->CardEdit();
    child<QPushButton>(QStringLiteral("cmdΣήμερα"))->click();
    // Today comes from the fixed clock, and the date picker follows the text box.
    QCOMPARE(box->text(), QStringLiteral("05/03/2006"));
    QCOMPARE(child<DatePicker>(QStringLiteral("DTPΤελευταία"))->date(), QDate(2006, 3, 5));
    // The click changes only the window: the table keeps the old date until a save.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ FROM Cards")).toString(),
             QStringLiteral("2001-02-03"));
    // Cancelling brings the stored date back.
    command(10);
    QCOMPARE(box->text(), QStringLiteral("03/02/2001"));
}

void tst_cardActions::categoryButtonOpensTheEditor()
{
    open();
    QVERIFY(!frmCategory::instance());
    child<QPushButton>(QStringLiteral("Command2"))->click();
    QVERIFY(frmCategory::instance());
}

void tst_cardActions::categoryButtonRefusedForRestrictedUsers()
{
    // With users turned on, group 3 finds the category button disabled.
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    open();
    QVERIFY(!child<QPushButton>(QStringLiteral("Command2"))->isEnabled());
}

void tst_cardActions::dialButtonsWaitForTheDialler()
{
    open();
    // In a freshly opened window each of the five dial buttons, cmdTel_0 to cmdTel_4, is disabled.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!child<QPushButton>(QStringLiteral("cmdTel_%1").arg(i))->isEnabled());
}

QTEST_MAIN(tst_cardActions)
#include "tst_cardActions.moc"
