/*
 * Drives the caller-id windows through the application's own entry points: Hooks::incomingCall
 * feeds a number, IncomingCall hands back the frmCalls window it opened, and frmCalls::showCallLog
 * opens the log window. Each test starts from WindowFixture with a fixed clock of 05/03/2006
 * 09:07:03 and an empty file set as the LPT setting, so any ticket written to the port can be read
 * back through portBytes. The checks cover labels and titles, the row added to Calls, the log and
 * its pop-up menu, the card search and tickets, and fills of 40000 rows that must give way to a
 * new request or to a close.
 */
#include "../cards/CardFixture.h"
#include "callerid/CallLogTicket.h"
#include "callerid/CallerId.h"
#include "callerid/CallsStore.h"
#include "callerid/IncomingCall.h"
#include "callerid/frmCalls.h"
#include "cards/CardPhoto.h"
#include "cards/frmAddress.h"
#include "cards/frmFind.h"
#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

// The call windows as a user meets them: a call fed in, its window, its logged row, the log
// and its pop-up, the card search and the ticket.
class tst_callswindow : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void callIsShownAndLogged_data();
    void callIsShownAndLogged();
    void automaticTicket_data();
    void automaticTicket();
    void photoNeverLosesTheCall_data();
    void photoNeverLosesTheCall();
    void twoCallsKeepTheirOwnWindows();
    void pickInTheSearchLearnsTheNumber();
    void onlyThisCallerFilter();
    void popupActsOnTheWindowThatRaisedIt();
    void newContactIsRefusedToTheRestrictedGroup();
    void printSaysDoneOnlyAfterSuccess();
    void longLogFillsWholeAndYieldsToRefillAndClose();
    void longSearchFillsWholeAndYieldsToASearchAndClose();

private:
    qint64 addCard(const QVariantMap &values);
    // Looks the window up by the call count after the hook fires, so it returns the window of this
    // call and not of an earlier one.
    frmCalls *call(const QString &number);
    // An empty array both when nothing was written and when the file can't be opened.
    QByteArray portBytes() const;
    // Requires at least one row, then presses the right button at the centre of row 0, where the
    // window's pop-up reacts.
    void rightClickFirstRow(frmCalls *w);

    // The file the LPT setting points at; it stands in for the printer port.
    QString m_port;
};

namespace {

// Finds w's child by object name through Support::child.
template<class T> T *in(const QWidget *w, const char *name)
{
    return Support::child<T>(w, QString::fromUtf8(name));
}

QTreeView *log(const QWidget *w)
{
    return in<QTreeView>(w, "ListView1");
}

// The rows the list shows.
int count(const QTreeView *l)
{
    // Counts only the model's top-level rows.
    return l->model()->rowCount();
}

// A row's texts as the list shows them.
QStringList row(const QTreeView *l, int r)
{
    QStringList texts;
    const QAbstractItemModel *shown = l->model();
    // The condition also tests r, so a row past the end gives an empty list instead of invalid
    // indices.
    for (int c = 0; r < shown->rowCount() && c < shown->columnCount(); ++c)
        texts << shown->index(r, c).data().toString();
    return texts;
}

// A row's centre, where a click lands on it.
QPoint rowAt(const QTreeView *l, int r)
{
    return l->visualRect(l->model()->index(r, 0)).center();
}

} // namespace

void tst_callswindow::init()
{
    startFixture();
    // A fixed now makes the date and time labels and the logged rows predictable.
    m_home->ui().setNow(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 3)));
    m_port = m_home->file(QStringLiteral("lp"));
    QFile f(m_port);
    // Creates the port file empty, so any bytes found later come from the windows under test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("LPT"), m_port);
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizDos"), 1);
    CallerId::registerCommands();
}

void tst_callswindow::cleanup()
{
    // Clears any print factory a test installed; the first one in printSaysDoneOnlyAfterSuccess
    // captures a local of that test by reference.
    PrintJobs::setFactory({});
    finishFixture();
}

qint64 tst_callswindow::addCard(const QVariantMap &values)
{
    return CardFixture::addCardWith(*m_data, values);
}

frmCalls *tst_callswindow::call(const QString &number)
{
    const int before = IncomingCall::callCount();
    Hooks::incomingCall(number);
    return IncomingCall::callWindow(before + 1);
}

QByteArray tst_callswindow::portBytes() const
{
    QFile f(m_port);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void tst_callswindow::rightClickFirstRow(frmCalls *w)
{
    QTreeView *l = log(w);
    QVERIFY(count(l) > 0);
    QTest::mousePress(l->viewport(), Qt::RightButton, {}, rowAt(l, 0));
}

void tst_callswindow::callIsShownAndLogged_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("known");
    QTest::newRow("a card's third phone") << "2101234567" << true;
    QTest::newRow("unknown") << "2109999999" << false;
    QTest::newRow("withheld") << "ΑΠΟΚΡΥΨΗ" << false;
}

void tst_callswindow::callIsShownAndLogged()
{
    QFETCH(QString, number);
    QFETCH(bool, known);
    // The apostrophe in the surname also runs through the logged row and the log list.
    const qint64 code = addCard({{QStringLiteral("επωνυμο"), QStringLiteral("O'Neil")},
                                 {QStringLiteral("ονομα"), QStringLiteral("Άννα")},
                                 {QStringLiteral("τηλεφωνο3"), QStringLiteral("2101234567")}});
    frmCalls *w = call(number);
    QVERIFY(w);
    // A known caller shows as surname, space, first name; an unknown one shows no name.
    const QString name = known ? QStringLiteral("O'Neil Άννα") : QString();
    // The title shows the name for a known caller and the number otherwise.
    QCOMPARE(w->windowTitle(), QStringLiteral("Κλήση: ") + (known ? name : number));
    QCOMPARE(in<QLabel>(w, "lblNumber")->text(), number);
    QCOMPARE(in<QLabel>(w, "lblContact")->text(), name);
    QCOMPARE(in<QLabel>(w, "lblDate")->text(), QStringLiteral("05/03/2006"));
    QCOMPARE(in<QLabel>(w, "lblTime")->text(), QStringLiteral("09:07:03"));
    // CodeRun is 0 when no card matched.
    QCOMPARE(w->CodeRun(), known ? code : 0);

    // Exactly one row is logged whether or not the caller is known.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Calls")).toInt(), 1);
    // The stored date is yyyy-MM-dd while the labels show dd/MM/yyyy; CODECARD is 0 for an unknown
    // caller.
    QCOMPARE(
        m_data
            ->scalar(QStringLiteral("SELECT ΗΜΕΡΟΜΗΝΙΑ || ' ' || ΩΡΑ || '|' || ΟΝΟΜΑ || "
                                    "'|' || ΤΗΛΕΦΩΝΟ || '|' || CODECARD FROM Calls"))
            .toString(),
        QStringLiteral("2006-03-05 09:07:03|%1|%2|%3").arg(name, number).arg(known ? code : 0));
    // The new call heads the day's log of its window.
    QCOMPARE(row(log(w), 0),
             (QStringList{QStringLiteral("05/03/2006"), QStringLiteral("09:07:03"), name, number}));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_callswindow::automaticTicket_data()
{
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("printed");
    QTest::newRow("box ticked, known") << true << "2101234567" << true;
    // Unknown and withheld callers get no automatic ticket even with the box ticked.
    QTest::newRow("box ticked, unknown") << true << "2109999999" << false;
    QTest::newRow("box ticked, withheld") << true << "ΑΠΟΚΡΥΨΗ" << false;
    QTest::newRow("box clear, known") << false << "2101234567" << false;
}

void tst_callswindow::automaticTicket()
{
    QFETCH(bool, box);
    QFETCH(QString, number);
    QFETCH(bool, printed);
    // A card that holds the withheld text is still no caller.
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Παπάς")},
             {QStringLiteral("τηλεφωνο1"), QStringLiteral("2101234567")},
             {QStringLiteral("τηλεφωνο2"), QStringLiteral("ΑΠΟΚΡΥΨΗ")}});
    // box sets the PrintPizza option that the call window reads when it opens.
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizza"), box ? 1 : 0);
    // Outside order-taking mode the box counts all the same.
    MainMod::gPizzaOn = false;
    QVERIFY(call(number));
    // The port file has bytes exactly when a ticket was expected.
    QCOMPARE(!portBytes().isEmpty(), printed);
    // options.aa reads 2 after a ticket and 1 otherwise.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT aa FROM options")).toInt(), printed ? 2 : 1);
}

void tst_callswindow::photoNeverLosesTheCall_data()
{
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<bool>("shown");
    // An 8x8 PNG made in memory, then turned by CardPhoto::toStored into the form the card's photo
    // column holds.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    QTest::newRow("valid") << CardPhoto::toStored(png) << true;
    // Stored as a typed null QVariant rather than an empty array.
    QTest::newRow("null") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("") << false;
    // A PNG signature start followed by other bytes; the explicit length of 11 keeps the \x89
    // byte.
    QTest::newRow("corrupt") << QByteArray("\x89PNG broken", 11) << false;
}

void tst_callswindow::photoNeverLosesTheCall()
{
    QFETCH(QByteArray, photo);
    QFETCH(bool, shown);
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Παπάς")},
             {QStringLiteral("ΚΙΝΗΤΟ"), QStringLiteral("6944123456")},
             {QStringLiteral("photo"),
              photo.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(photo)}});
    frmCalls *w = call(QStringLiteral("6944123456"));
    QVERIFY(w);
    const QPixmap shownPhoto = in<QLabel>(w, "Image1")->pixmap();
    QCOMPARE(!shownPhoto.isNull(), shown);
    // The card has no first name, so the contact is the surname followed by a space.
    QCOMPARE(in<QLabel>(w, "lblContact")->text(), QStringLiteral("Παπάς "));
    // The call is logged whatever the photo holds.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Calls")).toInt(), 1);
}

void tst_callswindow::twoCallsKeepTheirOwnWindows()
{
    const qint64 code = addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Παπάς")},
                                 {QStringLiteral("τηλεφωνο1"), QStringLiteral("2101234567")}});
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizza"), 1);
    QPointer<frmCalls> first = call(QStringLiteral("2101234567"));
    QPointer<frmCalls> second = call(QStringLiteral("2109999999"));
    QVERIFY(first && second && first != second);
    // Each call window gets the next FromId.
    QCOMPARE(second->FromId(), first->FromId() + 1);
    QCOMPARE(first->CodeRun(), code);
    QCOMPARE(second->CodeRun(), 0);
    QCOMPARE(second->windowTitle(), QStringLiteral("Κλήση: 2109999999"));
    // The second window's log holds both calls, newest first.
    QCOMPARE(count(log(second)), 2);
    QCOMPARE(row(log(second), 0).value(3), QStringLiteral("2109999999"));

    in<QCheckBox>(first, "Check2")->setChecked(false);
    // Unticking the first window's box leaves the second's ticked.
    QVERIFY(in<QCheckBox>(second, "Check2")->isChecked());
    const int id = first->FromId();
    first->close();
    // QPointer turns null once the closed window has been deleted.
    QTRY_VERIFY(!first);
    // A closed window's id no longer resolves to a window.
    QCOMPARE(IncomingCall::callWindow(id), nullptr);
    // The default 9 tells a stored value apart from a missing one; closing the first window stores
    // its unticked box as 0.
    QCOMPARE(Settings::getInt(QStringLiteral("Options"), QStringLiteral("PrintPizza"), 9), 0);
    // The window's own ticket button still serves its own call.
    QVERIFY(!portBytes().contains("2109999999"));
    in<QPushButton>(second, "Command1")->click();
    // The manual ticket prints for an unknown caller, which the automatic ticket does not do.
    QVERIFY(portBytes().contains("2109999999"));
    second->close();
    QTRY_VERIFY(!second);
    // Closing the second window stores its still ticked box as 1.
    QCOMPARE(Settings::getInt(QStringLiteral("Options"), QStringLiteral("PrintPizza"), 9), 1);
}

void tst_callswindow::pickInTheSearchLearnsTheNumber()
{
    const qint64 code = addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Παπάς")},
                                 {QStringLiteral("ονομα"), QStringLiteral("Άννα")}});
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Ράλλης")}});
    // In order-taking mode an unknown caller's window opens on its card search.
    MainMod::gPizzaOn = true;
    frmCalls *w = call(QStringLiteral("6944123456"));
    QVERIFY(w);
    QVERIFY(in<QWidget>(w, "frSearch")->isVisibleTo(w));
    auto *text = in<QLineEdit>(w, "Text1");
    text->setText(QStringLiteral("παπ"));
    // Return in Text1 runs the search.
    QTest::keyClick(text, Qt::Key_Return);
    auto *found = in<QTreeView>(w, "ListView2");
    QCOMPARE(count(found), 1);
    QCOMPARE(found->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Διεύθυνση"));
    // A double-click, after the press of its first click.
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, rowAt(found, 0));
    QTest::mouseDClick(found->viewport(), Qt::LeftButton, {}, rowAt(found, 0));

    // Picking the card ties the window to it: CodeRun, title and Text1 all follow the card, and
    // the search panel hides.
    QCOMPARE(w->CodeRun(), code);
    QCOMPARE(w->windowTitle(), QStringLiteral("Κλήση: Παπάς Άννα"));
    QCOMPARE(text->text(), QStringLiteral("Παπάς Άννα"));
    QVERIFY(!in<QWidget>(w, "frSearch")->isVisibleTo(w));
    // The caller's number is written into the picked card's ΚΙΝΗΤΟ column.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT ΚΙΝΗΤΟ FROM Cards WHERE code = ?"), {code})
                 .toString(),
             QStringLiteral("6944123456"));
    // The logged row keeps what the call found.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT CODECARD FROM Calls")).toInt(), 0);

    // A search that finds nothing beeps.
    w->cmdButton_Click(0);
    text->setText(QStringLiteral("ωω"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(count(found), 0);
    // An empty result records exactly one beep.
    QCOMPARE(m_home->ui().beeps(), 1);
}

void tst_callswindow::onlyThisCallerFilter()
{
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Παπάς")},
             {QStringLiteral("τηλεφωνο1"), QStringLiteral("2101234567")}});
    // One call from another day for card code 1, and one of today's from someone else.
    m_data->exec(QStringLiteral("INSERT INTO Calls (ΗΜΕΡΟΜΗΝΙΑ, ΩΡΑ, ΟΝΟΜΑ, ΤΗΛΕΦΩΝΟ, CODECARD) "
                                "VALUES ('2001-01-01', '10:00:00', 'Παπάς ', '210', 1), "
                                "('2006-03-05', '08:00:00', 'Άλλος', '211', 0)"));
    frmCalls *w = call(QStringLiteral("2101234567"));
    // The new call plus today's 08:00 call.
    QCOMPARE(count(log(w)), 2); // the day's calls
    auto *only = in<QCheckBox>(w, "Check1_0");
    // Ticking Check1_0 disables Text1 and fills it with the caller's name, and the log then lists
    // this caller on any day.
    only->click();
    auto *text = in<QLineEdit>(w, "Text1");
    QVERIFY(!text->isEnabled());
    QCOMPARE(text->text(), QStringLiteral("Παπάς "));
    QCOMPARE(count(log(w)), 2); // this caller's calls of any day
    // The 2001 call comes after the new one.
    QCOMPARE(row(log(w), 1).value(0), QStringLiteral("01/01/2001"));
    only->click();
    QVERIFY(text->isEnabled());
    // Unticking empties Text1 and enables it again.
    QVERIFY(text->text().isEmpty());
    in<QPushButton>(w, "cmdGo")->click();
    // cmdGo reloads the day's log, where "Άλλος" comes after the new call.
    QCOMPARE(row(log(w), 1).value(2), QStringLiteral("Άλλος"));
}

void tst_callswindow::popupActsOnTheWindowThatRaisedIt()
{
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Άλφα")}});
    frmCalls *callLog = frmCalls::showCallLog();
    QPointer<frmCalls> w = call(QStringLiteral("2101234567"));
    QVERIFY(callLog && w);
    QCOMPARE(callLog->windowTitle(), QStringLiteral("Παρακολούθηση Κλήσεων"));
    // Before any pop-up action the current ticket has no number.
    QCOMPARE(CallLogTicket::current().number, QString());

    rightClickFirstRow(w);
    auto *menu = in<QMenu>(w, "mnuPopUp10");
    QAction *select = menu->findChild<QAction *>(QStringLiteral("mnuSelect"));
    QVERIFY(select);
    QVERIFY(select->isEnabled());
    select->trigger();
    // mnuSelect copies the row's number to the clipboard and opens frmFind.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2101234567"));
    // The picker opens placed from the window that raised the pop-up.
    QVERIFY(frmFind::instance());
    // frmFind is placed 20 right and 280 down from the top-left of w's frame, not from the log
    // window.
    QCOMPARE(frmFind::instance()->pos(),
             ChildWindow::frame(w)->mapToGlobal(QPoint(0, 0)) + QPoint(20, 280));
    frmFind::instance()->close();

    // A right-click below the rows greys both items.
    QTest::mousePress(log(w)->viewport(), Qt::RightButton, {},
                      log(w)->viewport()->rect().bottomLeft() + QPoint(5, -5));
    QVERIFY(!select->isEnabled());

    rightClickFirstRow(w);
    // mnuNew closes the call window, leaves the log window open and opens frmAddress ready to add.
    menu->findChild<QAction *>(QStringLiteral("mnuNew"))->trigger();
    QTRY_VERIFY(!w);
    QCOMPARE(frmCalls::callLog(), callLog);
    frmAddress *card = frmAddress::instance();
    QVERIFY(card);
    QVERIFY(card->OnAdd());
}

void tst_callswindow::newContactIsRefusedToTheRestrictedGroup()
{
    MainMod::gUsersOn = true;
    // With users on, group 3 is refused new contacts, so mnuNew is disabled.
    MainMod::gUserGroup = 3;
    QPointer<frmCalls> w = call(QStringLiteral("2101234567"));
    rightClickFirstRow(w);
    auto *menu = in<QMenu>(w, "mnuPopUp10");
    QAction *add = menu->findChild<QAction *>(QStringLiteral("mnuNew"));
    QVERIFY(!add->isEnabled());
    // Refused where it acts, not only greyed.
    w->mnuNew_Click();
    // The direct call leaves the window open, opens no address form and shows one message.
    QVERIFY(w);
    QVERIFY(!frmAddress::instance());
    QCOMPARE(m_home->ui().messages().size(), 1);
}

void tst_callswindow::printSaysDoneOnlyAfterSuccess()
{
    std::shared_ptr<const RecordingSurface::Log> recorded;
    // Each print job gets a RecordingSurface whose log is kept in recorded.
    PrintJobs::setFactory([&recorded](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        recorded = s->log();
        return s;
    });
    frmCalls *w = call(QStringLiteral("2101234567"));
    in<QPushButton>(w, "cmdPrint")->click();
    // Printing runs on OffThread; this waits up to 60 seconds for the job to end.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QVERIFY(recorded && recorded->ended);
    const QStringList page = recorded->textsOnPage(1);
    QVERIFY2(page.contains(QStringLiteral("Κατάσταση τηλεφωνικών κλήσεων")),
             qPrintable(page.join(u'|')));
    QVERIFY(page.contains(QStringLiteral("2101234567")));
    QVERIFY(m_home->ui().lastMessage().text.startsWith(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")));

    // Clears earlier messages, so the count below covers only the failing run.
    m_home->ui().clearRecords();
    PrintJobs::setFactory([](const QString &) -> std::unique_ptr<PrintSurface> {
        auto s = std::make_unique<RecordingSurface>();
        // The surface fails at step 1, so the job can't finish.
        s->failAtStep(1);
        return s;
    });
    in<QPushButton>(w, "cmdPrint")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QCOMPARE(m_home->ui().messages().size(), 1);
    // The one message shown is not the completion message.
    QVERIFY(!m_home->ui().lastMessage().text.contains(QStringLiteral("ολοκληρώθηκε")));
}

void tst_callswindow::longLogFillsWholeAndYieldsToRefillAndClose()
{
    // Far more than a screen of the day's calls, and long enough to read that the fill shows
    // rows and yields before it has them all.
    const int n = 40000;
    // A recursive CTE inserts n of today's calls named Κ00001 to Κ40000; five zero-padded digits
    // make the names sort like the numbers.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Calls (ΗΜΕΡΟΜΗΝΙΑ, ΩΡΑ, ΟΝΟΜΑ, ΤΗΛΕΦΩΝΟ, CODECARD) "
            "SELECT '2006-03-05', '08:00:00', printf('Κ%05d', i), '210', 0 FROM k"),
        {n}));
    // A call from another day: outside the day's log, but found by the name "Άλλ".
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Calls (ΗΜΕΡΟΜΗΝΙΑ, ΩΡΑ, ΟΝΟΜΑ, ΤΗΛΕΦΩΝΟ, "
                                        "CODECARD) VALUES ('2001-01-01', '10:00:00', 'Άλλος', "
                                        "'211', 0)")));
    const QPointer<frmCalls> w = frmCalls::showCallLog();
    // All calls share a time, so newest first is insertion order: Κ40000 heads the list and Κ00001
    // ends it.
    QTRY_COMPARE(count(log(w)), n);
    // Newest first.
    QCOMPARE(row(log(w), 0), (QStringList{QStringLiteral("05/03/2006"), QStringLiteral("08:00:00"),
                                          QStringLiteral("Κ40000"), QStringLiteral("210")}));
    QCOMPARE(row(log(w), n - 1).value(2), QStringLiteral("Κ00001"));

    // Another name asked for while the log fills: that fill stops and the new one follows.
    auto *name = in<QLineEdit>(w, "Text1");
    // -1 marks that the callback has not run.
    int shown = -1;
    // Once the fill shows its first rows (it hears events before them too).
    // The old rows stay until the new ones replace them.
    const auto rowsShow = [&] { return count(log(w)) > 0 && count(log(w)) < n; };
    // The callback notes the rows on show and asks for "Άλλ" while the first fill is still
    // running.
    Support::onceReady(w, rowsShow, [&] {
        shown = count(log(w));
        name->setText(QStringLiteral("Άλλ"));
        in<QPushButton>(w, "cmdGo")->click();
    });
    in<QPushButton>(w, "cmdGo")->click();
    // Checked as soon as the first click returns, so the callback must have run during that fill.
    QVERIFY2(shown > 0 && shown < n, qPrintable(QString::number(shown)));
    // The name filter ignores the day, so the 2001 call is the only row.
    QTRY_COMPARE(count(log(w)), 1);
    QCOMPARE(row(log(w), 0).value(2), QStringLiteral("Άλλος"));

    // Closed while it fills: it closes once the fill has stopped.
    name->clear();
    shown = -1;
    Support::onceReady(w, rowsShow, [&] {
        shown = count(log(w));
        // close() is refused while the fill runs; the window closes by itself once the fill stops.
        QVERIFY(!w->close());
    });
    in<QPushButton>(w, "cmdGo")->click();
    QVERIFY2(shown > 0 && shown < n, qPrintable(QString::number(shown)));
    QTRY_VERIFY(w.isNull());
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_callswindow::longSearchFillsWholeAndYieldsToASearchAndClose()
{
    // Far more cards than a screen that the search finds, read on the reading thread.
    const int n = 40000;
    // Inserts cards Παπάς00001 to Παπάς40000, all named Άννα, plus one Ράλλης.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (επωνυμο, ονομα) SELECT printf('Παπάς%05d', i), 'Άννα' FROM k"),
        {n}));
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Ράλλης")}});
    const QPointer<frmCalls> w = frmCalls::showCallLog();
    // Opens the search panel on the log window.
    w->cmdButton_Click(0);
    auto *text = in<QLineEdit>(w, "Text1");
    auto *found = in<QTreeView>(w, "ListView2");
    const auto search = [&](const QString &what) {
        text->setText(what);
        QTest::keyClick(text, Qt::Key_Return);
    };
    int shown = -1;
    // Once the search shows its first cards, another search is asked for: this one stops and
    // the new one follows.
    const auto rowsShow = [&] { return count(found) > 0 && count(found) < n; };
    // Once the first cards show, a search for "ράλ" replaces the running one.
    Support::onceReady(w, rowsShow, [&] {
        shown = count(found);
        search(QStringLiteral("ράλ"));
    });
    search(QStringLiteral("παπ"));
    QVERIFY2(shown > 0 && shown < n, qPrintable(QString::number(shown)));
    QTRY_COMPARE(count(found), 1);
    QCOMPARE(row(found, 0).value(0), QStringLiteral("Ράλλης"));

    // Read whole, in order.
    search(QStringLiteral("παπ"));
    // A full search returns every card in surname order, from Παπάς00001 to Παπάς40000.
    QTRY_COMPARE(count(found), n);
    QCOMPARE(row(found, 0).value(0), QStringLiteral("Παπάς00001"));
    QCOMPARE(row(found, n - 1).value(0), QStringLiteral("Παπάς%1").arg(n));

    // Closed while it searches: it closes once the search has stopped. The whole list stays
    // on show until the new search's first cards take its place.
    shown = -1;
    Support::onceReady(w, rowsShow, [&] {
        shown = count(found);
        // Refused while searching, as with the log; no message and no beep follow, so no search
        // ended empty.
        QVERIFY(!w->close());
    });
    search(QStringLiteral("παπ"));
    QVERIFY2(shown > 0 && shown < n, qPrintable(QString::number(shown)));
    QTRY_VERIFY(w.isNull());
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(m_home->ui().beeps(), 0);
}

QTEST_MAIN(tst_callswindow)
#include "tst_callswindow.moc"
