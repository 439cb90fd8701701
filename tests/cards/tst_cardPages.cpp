// The card window's links and appointments pages: new, edit, open and delete.
#include "CardFixture.h"

#include "LinkFixture.h"
#include "cards/frmAddress.h"
#include "cards/frmLink.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using CardFixture::addCard;
using Support::child;

// Each test starts with one card, a folder Έγγραφα under the home holding συμβόλαιο.pdf, empty
// look-up tables and a clock fixed at 10:30 on 2026-03-15; the window opens on page 5, the links,
// and the appointment tests move to page 6.
class tst_cardPages : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newLinkIsListedAfterTheSave();
    void editLinkChangesTheSelectedRow();
    void editAndDeleteNeedAHighlightedRow();
    void deleteLinkAsksAndKeepsTheFile_data();
    void deleteLinkAsksAndKeepsTheFile();
    void doubleClickOpensTheLink_data();
    void doubleClickOpensTheLink();
    void deleteAppointmentAsksAndRefills_data();
    void deleteAppointmentAsksAndRefills();
    void appointmentCommandsWaitForTheCalendar();
    void appointmentCommandsHandOverToTheCalendar();
    void restrictedUserSeesOwnAppointmentsOnly();

private:
    frmAddress *open();
    qint64 addLink(qint64 card, const QString &description, const QString &path);
    qint64 addAppointment(qint64 card, const QString &subject, const QString &day);
    QString makeFile(const QString &relative, const QByteArray &bytes = "x");
    // Clicks the button; a modal window it opens is closed at once. True when one opened.
    bool clickOpensModal(QPushButton *button);
    [[nodiscard]] int count(const QString &table);
    static void pick(QTreeWidget *list, int row);

    // Turns null if the window is deleted.
    QPointer<frmAddress> m_window;
    QString m_docs;
    qint64 m_card = 0;
};

void tst_cardPages::init()
{
    startFixture();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    MainMod::gDataPath = m_data->folder();
    // Empties the look-up tables so a test sees only its own rows.
    CardFixture::clearLookups(*m_data);
    m_docs = m_home->file(QStringLiteral("Έγγραφα"));
    QVERIFY(QDir().mkpath(m_docs));
    makeFile(QStringLiteral("Έγγραφα/συμβόλαιο.pdf"));
    m_card = addCard(*m_data, QStringLiteral("Παπαδόπουλος"), QStringLiteral("Νίκος"));
}

void tst_cardPages::cleanup()
{
    finishFixture();
}

frmAddress *tst_cardPages::open()
{
    // The window is built and put on the links page without being shown.
    m_window = new frmAddress;
    m_window->selectTab(5);
    return m_window;
}

qint64 tst_cardPages::addLink(qint64 card, const QString &description, const QString &path)
{
    return LinkFixture::addLink(*m_data, card, description, path);
}

qint64 tst_cardPages::addAppointment(qint64 card, const QString &subject, const QString &day)
{
    // Every appointment gets contact, location, 09:00 to 09:30 and user 'άλλος'; only card,
    // subject and day vary, and its aa is returned.
    m_data->exec(QStringLiteral("INSERT INTO Dates (codecard, contact, Subject, Location, Day, "
                                "Start, \"End\", User) VALUES (?, 'Π', ?, 'Γραφείο', ?, '09:00', "
                                "'09:30', 'άλλος')"),
                 {card, subject, day});
    return m_data->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QString tst_cardPages::makeFile(const QString &relative, const QByteArray &bytes)
{
    return LinkFixture::writeFile(m_home->file(relative), bytes);
}

bool tst_cardPages::clickOpensModal(QPushButton *button)
{
    bool opened = false;
    // The zero timer runs as soon as an event loop turns: if the click opens a modal dialog, that
    // dialog's loop runs it, which closes the dialog and records that one opened.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            opened = true;
            m->close();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // When no modal opened, this runs the timer, which then finds none and leaves opened false.
    QCoreApplication::processEvents();
    return opened;
}

int tst_cardPages::count(const QString &table)
{
    // The table name is appended to the query as given.
    return m_data->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

void tst_cardPages::pick(QTreeWidget *list, int row)
{
    // Makes the row current and selects it.
    list->setCurrentItem(list->topLevelItem(row));
}

void tst_cardPages::newLinkIsListedAfterTheSave()
{
    // A link whose path is the folder itself with a trailing slash.
    addLink(m_card, QStringLiteral("Παλιό"), m_docs + QStringLiteral("/"));
    frmAddress *w = open();
    auto *links = child<QTreeWidget>(w, "ListView2");
    QCOMPARE(links->topLevelItemCount(), 1);

    // Runs when the link editor opens: checks its title, points it at the folder, selects the
    // first file, types a description and presses Command2.
    Support::onNextModal([&](QWidget *modal) {
        auto *editor = qobject_cast<frmLink *>(modal);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral(" Καταχώρηση Νέας Σύνδεσης !"));
        QVERIFY(editor->setFolder(m_docs));
        child<QListWidget>(editor, "File1")->item(0)->setSelected(true);
        child<QLineEdit>(editor, "Text1")->setText(QStringLiteral("Αγορά"));
        QTest::mouseClick(child<QPushButton>(editor, "Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(w, "Command8"), Qt::LeftButton);

    // By description: the new link comes first.
    QCOMPARE(links->topLevelItemCount(), 2);
    // Rows are ordered by description, so Αγορά comes before Παλιό.
    QCOMPARE(links->topLevelItem(0)->text(0), QStringLiteral("Αγορά"));
    // Column 1 holds the folder joined with the chosen file.
    QCOMPARE(links->topLevelItem(0)->text(1), m_docs + QStringLiteral("/συμβόλαιο.pdf"));
    QCOMPARE(m_data
                 ->scalar(QStringLiteral("SELECT codecards FROM Links WHERE \"ΠΕΡΙΓΡΑΦΗ\" = ?"),
                          {QStringLiteral("Αγορά")})
                 .toLongLong(),
             m_card);
}

void tst_cardPages::editLinkChangesTheSelectedRow()
{
    addLink(m_card, QStringLiteral("Α"), m_docs + QStringLiteral("/"));
    const qint64 second =
        addLink(m_card, QStringLiteral("Β"), m_docs + QStringLiteral("/συμβόλαιο.pdf"));
    frmAddress *w = open();
    auto *links = child<QTreeWidget>(w, "ListView2");
    // Rows sort as Α then Β, so row 1 is the second link.
    pick(links, 1);

    Support::onNextModal([&](QWidget *modal) {
        auto *editor = qobject_cast<frmLink *>(modal);
        QVERIFY(editor);
        // The editor is given the picked link's aa and preselects the file named in its path.
        QCOMPARE(editor->aa, second);
        QCOMPARE(editor->selectedFile(), QStringLiteral("συμβόλαιο.pdf"));
        child<QLineEdit>(editor, "Text1")->setText(QStringLiteral("Γ"));
        QTest::mouseClick(child<QPushButton>(editor, "Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdEditLink"), Qt::LeftButton);
    // The row changes in place: still two links in the table.
    QCOMPARE(links->topLevelItem(1)->text(0), QStringLiteral("Γ"));
    QCOMPARE(count(QStringLiteral("Links")), 2);
}

void tst_cardPages::editAndDeleteNeedAHighlightedRow()
{
    frmAddress *w = open();
    auto *links = child<QTreeWidget>(w, "ListView2");
    // An empty list: nothing opens, nothing is asked.
    QVERIFY(!clickOpensModal(child<QPushButton>(w, "cmdEditLink")));
    QTest::mouseClick(child<QPushButton>(w, "cmdDelLink"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "cmdDelAppoiment"), Qt::LeftButton);

    addLink(m_card, QStringLiteral("Α"), m_docs + QStringLiteral("/"));
    // Reloads the card so the link just inserted is listed.
    w->ShowCard(true);
    QCOMPARE(links->topLevelItemCount(), 1);
    // A row that is no longer highlighted is not acted on.
    pick(links, 0);
    // The row stays current but is no longer selected; edit and delete must then do nothing, and
    // no question is recorded.
    links->clearSelection();
    QVERIFY(!clickOpensModal(child<QPushButton>(w, "cmdEditLink")));
    QTest::mouseClick(child<QPushButton>(w, "cmdDelLink"), Qt::LeftButton);
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(count(QStringLiteral("Links")), 1);
}

void tst_cardPages::deleteLinkAsksAndKeepsTheFile_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<int>("linksLeft");
    // Yes removes the picked link and leaves 1; No keeps both.
    QTest::newRow("yes") << MsgAnswer::Yes << 1;
    QTest::newRow("no") << MsgAnswer::No << 2;
}

void tst_cardPages::deleteLinkAsksAndKeepsTheFile()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(int, linksLeft);
    const QString file = m_docs + QStringLiteral("/συμβόλαιο.pdf");
    addLink(m_card, QStringLiteral("Α"), m_docs + QStringLiteral("/"));
    addLink(m_card, QStringLiteral("Β"), file);
    frmAddress *w = open();
    auto *links = child<QTreeWidget>(w, "ListView2");
    // Picks Β, the link that points at the file.
    pick(links, 1);

    m_home->ui().pushAnswer(answer);
    QTest::mouseClick(child<QPushButton>(w, "cmdDelLink"), Qt::LeftButton);
    const ScriptedUi::Message asked = m_home->ui().lastMessage();
    QCOMPARE(asked.text, QStringLiteral("Να συνεχίσω με διαγραφή της σύνδεσης;"));
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QCOMPARE(asked.icon, MsgIcon::None);
    QCOMPARE(count(QStringLiteral("Links")), linksLeft);
    QCOMPARE(links->topLevelItemCount(), linksLeft);
    // Row 0 is Α whichever answer was given.
    QCOMPARE(links->topLevelItem(0)->text(0), QStringLiteral("Α"));
    // Deleting a link never removes the file it points to.
    QVERIFY(QFile::exists(file));
}

void tst_cardPages::doubleClickOpensTheLink_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opened");
    QTest::newRow("document") << QStringLiteral("συμβόλαιο.pdf") << true;
    // A .exe link is not opened; instead one message naming the file is shown.
    QTest::newRow("program") << QStringLiteral("setup.exe") << false;
}

void tst_cardPages::doubleClickOpensTheLink()
{
    QFETCH(QString, file);
    QFETCH(bool, opened);
    makeFile(QStringLiteral("Έγγραφα/setup.exe"), "MZ");
    // Written with "\" separators, as links made on another system are.
    QString stored = m_docs + QLatin1Char('/') + file;
    // The URL expected later uses "/" separators, so the window must turn the stored "\" back.
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    addLink(m_card, QStringLiteral("Α"), stored);
    frmAddress *w = open();
    auto *links = child<QTreeWidget>(w, "ListView2");
    QTreeWidgetItem *row = links->topLevelItem(0);
    pick(links, 0);
    // Emits the list's signal directly rather than simulating a mouse double click.
    emit links->itemDoubleClicked(row, 0);

    ScriptedUi &ui = m_home->ui();
    if (opened) {
        QCOMPARE(ui.openedUrls(),
                 QList<QUrl>{QUrl::fromLocalFile(m_docs + QLatin1Char('/') + file)});
        QVERIFY(ui.messages().isEmpty());
    } else {
        QVERIFY(ui.openedUrls().isEmpty());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.lastMessage().text.contains(file));
    }
}

void tst_cardPages::deleteAppointmentAsksAndRefills_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QStringList>("subjectsLeft");
    QTest::newRow("yes") << MsgAnswer::Yes << QStringList{QStringLiteral("Πρώτη")};
    QTest::newRow("no") << MsgAnswer::No
                        << QStringList{QStringLiteral("Πρώτη"), QStringLiteral("Δεύτερη")};
}

void tst_cardPages::deleteAppointmentAsksAndRefills()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(QStringList, subjectsLeft);
    addAppointment(m_card, QStringLiteral("Πρώτη"), QStringLiteral("2026-03-16"));
    const qint64 second =
        addAppointment(m_card, QStringLiteral("Δεύτερη"), QStringLiteral("2026-03-17"));
    const qint64 other = addCard(*m_data, QStringLiteral("Ωρολογάς"));
    // An appointment of another card, which must stay out of this card's list but remains in the
    // Dates count.
    addAppointment(other, QStringLiteral("Άλλου"), QStringLiteral("2026-03-16"));
    frmAddress *w = open();
    w->selectTab(6);
    auto *dates = child<QTreeWidget>(w, "ListView3");
    QCOMPARE(dates->topLevelItemCount(), 2);
    // The row last clicked counts even when it no longer shows as selected.
    pick(dates, 1);
    // Each row keeps its appointment's aa under Qt::UserRole.
    QCOMPARE(dates->currentItem()->data(0, Qt::UserRole).toLongLong(), second);
    dates->clearSelection();

    m_home->ui().pushAnswer(answer);
    QTest::mouseClick(child<QPushButton>(w, "cmdDelAppoiment"), Qt::LeftButton);
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Να συνεχίσω με διαγραφή της Συνάντησης;"));
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNo);

    QStringList listed;
    for (int i = 0; i < dates->topLevelItemCount(); ++i)
        listed << dates->topLevelItem(i)->text(0);
    QCOMPARE(listed, subjectsLeft);
    // The table keeps the other card's appointment, hence the extra one.
    QCOMPARE(count(QStringLiteral("Dates")), subjectsLeft.size() + 1);
}

void tst_cardPages::appointmentCommandsWaitForTheCalendar()
{
    addAppointment(m_card, QStringLiteral("Πρώτη"), QStringLiteral("2026-03-16"));
    frmAddress *w = open();
    // With neither calendar hook set in this test, new and edit are disabled while delete stays
    // enabled.
    QVERIFY(!child<QPushButton>(w, "cmdNewAppoiment")->isEnabled());
    QVERIFY(!child<QPushButton>(w, "cmdEditAppoiment")->isEnabled());
    QVERIFY(child<QPushButton>(w, "cmdDelAppoiment")->isEnabled());
    // A double-click has nothing to open either.
    auto *dates = child<QTreeWidget>(w, "ListView3");
    pick(dates, 0);
    emit dates->itemDoubleClicked(dates->topLevelItem(0), 0);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_cardPages::appointmentCommandsHandOverToTheCalendar()
{
    int calendarShown = 0;
    qint64 handedCode = 0;
    QString handedContact;
    QList<qint64> edited;
    // Both hooks record what the window hands over instead of opening anything.
    Hooks::showCalendar.set([&](qint64 code, const QString &contact) {
        ++calendarShown;
        handedCode = code;
        handedContact = contact;
    });
    Hooks::editAppointment.set([&](qint64 aa) { edited << aa; });
    const qint64 aa = addAppointment(m_card, QStringLiteral("Πρώτη"), QStringLiteral("2026-03-16"));
    frmAddress *w = open();
    w->selectTab(6);
    auto *newButton = child<QPushButton>(w, "cmdNewAppoiment");
    auto *editButton = child<QPushButton>(w, "cmdEditAppoiment");
    QVERIFY(newButton->isEnabled());
    QVERIFY(editButton->isEnabled());

    QTest::mouseClick(newButton, Qt::LeftButton);
    QCOMPARE(calendarShown, 1);
    QCOMPARE(handedCode, m_card);
    // The contact is the surname, a space, then the name.
    QCOMPARE(handedContact, QStringLiteral("Παπαδόπουλος Νίκος"));

    auto *dates = child<QTreeWidget>(w, "ListView3");
    // With nothing picked the edit button calls no hook, so the button after the pick and the
    // double click give exactly two calls.
    QTest::mouseClick(editButton, Qt::LeftButton); // nothing picked yet
    pick(dates, 0);
    QTest::mouseClick(editButton, Qt::LeftButton);
    emit dates->itemDoubleClicked(dates->topLevelItem(0), 0);
    QCOMPARE(edited, (QList<qint64>{aa, aa}));
}

void tst_cardPages::restrictedUserSeesOwnAppointmentsOnly()
{
    // With users turned on, group 3 sees only appointments whose User matches its name.
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    MainMod::gUserName = QStringLiteral("Μαρία");
    const qint64 own = addAppointment(m_card, QStringLiteral("Δική"), QStringLiteral("2026-03-16"));
    const qint64 theirs =
        addAppointment(m_card, QStringLiteral("Ξένη"), QStringLiteral("2026-03-17"));
    m_data->exec(QStringLiteral("UPDATE Dates SET \"User\" = ? WHERE aa = ?"),
                 {QStringLiteral("μαρια"), own});
    m_data->exec(QStringLiteral("UPDATE Dates SET \"User\" = ? WHERE aa = ?"),
                 {QStringLiteral("Νίκος"), theirs});
    frmAddress *w = open();
    w->selectTab(6);
    auto *dates = child<QTreeWidget>(w, "ListView3");
    QCOMPARE(dates->topLevelItemCount(), 1);
    QCOMPARE(dates->topLevelItem(0)->text(0), QStringLiteral("Δική"));
    pick(dates, 0);
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    QTest::mouseClick(child<QPushButton>(w, "cmdDelAppoiment"), Qt::LeftButton);
    QCOMPARE(dates->topLevelItemCount(), 0);
    // Deleting the user's own appointment leaves the other user's in the table.
    QCOMPARE(count(QStringLiteral("Dates")), 1);
}

QTEST_MAIN(tst_cardPages)
#include "tst_cardPages.moc"
