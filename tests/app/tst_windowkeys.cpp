// The program from the keyboard, as the main window puts it together: every action of every
// window reached by Tab, Ctrl+Tab out of text areas with other windows open, each way of closing
// an editor with typed work asking first, the period windows typed by click and by keys alone,
// and the change-date box.
#include "app/Commands.h"
#include "calendar/frmDate.h"
#include "calendar/frmThink.h"
#include "history/frmHistory.h"
#include "kit/ChildWindow.h"
#include "kit/ToolbarLabel.h"
#include "platform/GreekLocale.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// Windows whose keys are their own: the editor's page takes Tab as a tab.
const QStringList kOwnKeys = {QStringLiteral("frmWordPad")};

// A control that runs an action when pressed: a push button, a tool button or a command-bar
// label with something to show what it does.
bool isAction(QWidget *w)
{
    if (!qobject_cast<QPushButton *>(w) && !qobject_cast<QToolButton *>(w) &&
        !qobject_cast<ToolbarLabel *>(w))
        return false;
    if (w->inherits("DatePicker"))
        return false; // reached by F4 from its box
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(p) || qobject_cast<QTabBar *>(p) ||
            p->inherits("QComboBox") || p->inherits("QCalendarWidget") ||
            p->inherits("QAbstractSpinBox"))
            return false;
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return false; // a toolbar's extension, a scroll area's corner
    const auto *label = qobject_cast<ToolbarLabel *>(w);
    const auto *button = qobject_cast<QAbstractButton *>(w);
    const bool shows = !w->toolTip().isEmpty() || !w->accessibleName().isEmpty() ||
                       (button && (!button->text().isEmpty() || !button->icon().isNull())) ||
                       (label && !label->pixmap().isNull());
    return shows;
}

QString nameOf(QWidget *w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text().remove(QLatin1Char('&'));
    return {};
}

bool keepsTab(QWidget *w)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return !p->tabChangesFocus() && !p->isReadOnly();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return !t->tabChangesFocus() && !t->isReadOnly();
    return false;
}

} // namespace

class tst_windowkeys : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { finishFixture(); }

    void everyActionReachedByTab();
    void ctrlTabLeavesTextAreas_data();
    void ctrlTabLeavesTextAreas();
    void closingTypedWorkAsks_data();
    void closingTypedWorkAsks();
    void escapeInTheMovementEditorAsks_data();
    void escapeInTheMovementEditorAsks();
    void periodTypedByClickAndByKeys_data();
    void periodTypedByClickAndByKeys();
    void changeDateBox_data();
    void changeDateBox();

private:
    void openMain();
    [[nodiscard]] QWidget *child(const QString &name) const;
    void activate(QWidget *window);
    [[nodiscard]] int count(const QString &table) const
    {
        return m_data->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    QPointer<MDIMain> m_main;
};

void tst_windowkeys::init()
{
    startFixture();
    Commands::registerAll();
    settledUser();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, "
                                        "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ, ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ, ΠΟΣΟ_ΚΙΝΗΣΗΣ) "
                                        "VALUES (1, 'Παπαδόπουλος', 'Γιώργος', '2026-02-09', 1, "
                                        "20)")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, ΑΙΤΙΟΛΟΓΙΑ, "
                                        "ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES ('2026-02-03', 1, 'Επίσκεψη', "
                                        "10, 0), ('2026-02-20', 1, 'Πληρωμή', 0, 10), "
                                        "('2026-03-10', 1, 'Εξέταση', 30, 0)")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, Location, "
                                        "Day, Start, \"End\", Remind, \"User\") VALUES "
                                        "('Παπαδόπουλος Γιώργος', 1, 'Θέμα', 'Γραφείο', "
                                        "'2026-02-04', '10:00', '10:30', '10:00', '')")));
}

void tst_windowkeys::openMain()
{
    auto *m = new MDIMain;
    QVERIFY(m->Load());
    m->show();
    m_main = m;
    QApplication::setActiveWindow(m);
    QVERIFY(QTest::qWaitForWindowActive(m));
    // The start-up windows are open: a Ctrl+Tab the area took would switch to one of them.
    QTRY_VERIFY(m->childWindows().size() >= 2);
}

QWidget *tst_windowkeys::child(const QString &name) const
{
    for (QWidget *w : m_main->childWindows())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void tst_windowkeys::activate(QWidget *window)
{
    ChildWindow::raise(window);
    QApplication::processEvents();
    QTRY_VERIFY(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget()));
}

void tst_windowkeys::everyActionReachedByTab()
{
    openMain();
    QStringList items;
    for (const char *item : {"mnuCards", "MnuΗμερολόγιο", "mnuLigoun", "mnuDatesShow",
                             "mnuThinksShow", "mnuCalendar", "mnuToday"})
        items << QString::fromUtf8(item);
    for (const QString &item : items) {
        m_main->menuItem(item)->trigger();
        QApplication::processEvents();
    }
    Hooks::newAppointment(1, QStringLiteral("Παπαδόπουλος Γιώργος"));
    frmThink::openNew();
    QApplication::processEvents();

    QStringList offences;
    int walked = 0;
    for (QWidget *w : m_main->childWindows()) {
        if (!w->isVisible() || !w->isEnabled() || kOwnKeys.contains(w->objectName()))
            continue;
        activate(w);
        ++walked;
        QSet<QWidget *> reached;
        QWidget *start = QApplication::focusWidget();
        for (int step = 0; step < 400; ++step) {
            QWidget *now = QApplication::focusWidget();
            if (!now || !w->isAncestorOf(now)) {
                offences << w->objectName() + QStringLiteral(": Tab left the window");
                break;
            }
            reached.insert(now);
            if (isAction(now) && nameOf(now).isEmpty())
                offences << w->objectName() + u'/' + now->objectName() +
                                QStringLiteral(": no accessible name");
            Keys::press(Qt::Key_Tab, keepsTab(now) ? Qt::ControlModifier : Qt::NoModifier);
            if (QApplication::focusWidget() == start && step > 0)
                break;
        }
        for (QWidget *a : w->findChildren<QWidget *>())
            if (a->isVisibleTo(w) && a->isEnabled() && isAction(a) && !reached.contains(a))
                offences << w->objectName() + u'/' + a->objectName() + QStringLiteral(" \"") +
                                nameOf(a) + QStringLiteral("\": not reached by Tab");
    }
    QVERIFY(walked >= 8);
    for (const QString &o : offences)
        qWarning().noquote() << o;
    QVERIFY2(offences.isEmpty(), qPrintable(offences.join(u'\n')));
}

void tst_windowkeys::ctrlTabLeavesTextAreas_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("area");
    QTest::newRow("card notes") << "frmAddress"
                                << "Text7_17";
    QTest::newRow("card text") << "frmAddress"
                               << "txtMemo";
    QTest::newRow("appointment notes") << "frmDate"
                                       << "txtNotes";
    QTest::newRow("to-do notes") << "frmThink"
                                 << "txtNotes";
}

void tst_windowkeys::ctrlTabLeavesTextAreas()
{
    QFETCH(QString, window);
    QFETCH(QString, area);
    openMain();
    if (window == QLatin1String("frmAddress")) {
        m_main->menuItem(QStringLiteral("mnuCards"))->trigger();
        QApplication::processEvents();
        Hooks::showCardInWindow(1, false);
    } else if (window == QLatin1String("frmDate")) {
        Hooks::newAppointment(1, QStringLiteral("Παπαδόπουλος Γιώργος"));
    } else {
        frmThink::openNew();
    }
    QApplication::processEvents();
    QWidget *w = child(window);
    QVERIFY(w);
    auto *text = w->findChild<QPlainTextEdit *>(area);
    if (!text) {
        // The card's fields are named by their columns: the area whose name holds it.
        for (auto *t : w->findChildren<QPlainTextEdit *>())
            if (!text && t->objectName().startsWith(area))
                text = t;
    }
    QVERIFY2(text, qPrintable(area));
    activate(w);
    if (window == QLatin1String("frmAddress")) {
        // "Διόρθωση Στοιχείων", then the page of the area, as the user chooses them.
        QTest::mouseClick(Support::child<QWidget>(w, QStringLiteral("lblClick_6")), Qt::LeftButton);
        for (QTabBar *strip : w->findChildren<QTabBar *>())
            for (int page = 0; page < strip->count() && !text->isVisible(); ++page) {
                strip->setCurrentIndex(page);
                QApplication::processEvents();
            }
    }
    QVERIFY(text->isVisible());
    QVERIFY(!text->isReadOnly());
    text->setPlainText(QStringLiteral("πρώτη γραμμή"));
    Keys::focus(text);
    QCOMPARE(QApplication::focusWidget(), text);
    text->moveCursor(QTextCursor::End);
    QMdiSubWindow *before = m_main->mdiArea()->activeSubWindow();

    Keys::press(Qt::Key_Tab, Qt::ControlModifier);
    QWidget *now = QApplication::focusWidget();
    QVERIFY(now && now != text);
    QVERIFY2(w->isAncestorOf(now), qPrintable(now->objectName()));
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), before);
    QCOMPARE(text->toPlainText(), QStringLiteral("πρώτη γραμμή"));

    // Back with Ctrl+Shift+Tab: the text is not selected, and a key adds to it.
    Keys::press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), before);
    QTest::qWait(20);
    QVERIFY(!text->textCursor().hasSelection());
    Keys::type(QStringLiteral("!"));
    QCOMPARE(text->toPlainText(), QStringLiteral("πρώτη γραμμή!"));
    // The window switcher keeps its own keys.
    Keys::press(Qt::Key_F6, Qt::ControlModifier);
    QTRY_VERIFY(m_main->mdiArea()->activeSubWindow() != before);
    text->setPlainText(QString());
}

void tst_windowkeys::closingTypedWorkAsks_data()
{
    QTest::addColumn<QString>("editor"); // frmDate, frmThink
    QTest::addColumn<QString>("way");    // CtrlW, Escape, TitleBar, MainExit
    QTest::addColumn<int>("answer");     // MsgAnswer
    for (const char *editor : {"frmDate", "frmThink"})
        for (const char *way : {"CtrlW", "Escape", "TitleBar", "MainExit"})
            for (const auto &[answer, name] :
                 {std::pair{MsgAnswer::Yes, "yes"}, std::pair{MsgAnswer::No, "no"},
                  std::pair{MsgAnswer::Cancel, "cancel"}})
                QTest::addRow("%s %s %s", editor, way, name)
                    << QString::fromUtf8(editor) << QString::fromUtf8(way) << int(answer);
}

void tst_windowkeys::closingTypedWorkAsks()
{
    QFETCH(QString, editor);
    QFETCH(QString, way);
    QFETCH(int, answer);
    openMain();
    const bool appointment = editor == QLatin1String("frmDate");
    const QString table = appointment ? QStringLiteral("Dates") : QStringLiteral("ThinksToDo");
    const int stored = count(table);
    if (appointment)
        Hooks::newAppointment(1, QStringLiteral("Παπαδόπουλος Γιώργος"));
    else
        frmThink::openNew();
    QApplication::processEvents();
    QPointer<QWidget> w = child(editor);
    QVERIFY(w);
    activate(w);
    Keys::focus(Support::child<QLineEdit>(w, QStringLiteral("txtSubject")));
    Keys::type(QStringLiteral("Έλεγχος"));

    if (way == QLatin1String("MainExit"))
        m_home->ui().pushAnswer(MsgAnswer::Yes); // "Είστε σίγουρος για έξοδο..."
    m_home->ui().pushAnswer(MsgAnswer(answer));
    const qsizetype asked = m_home->ui().messages().size();
    if (way == QLatin1String("CtrlW"))
        Keys::press(Qt::Key_W, Qt::ControlModifier);
    else if (way == QLatin1String("Escape"))
        Keys::press(Qt::Key_Escape);
    else if (way == QLatin1String("TitleBar"))
        ChildWindow::frame(w)->close();
    else
        m_main->close();
    QTRY_COMPARE(m_home->ui().pendingAnswers(), 0);
    const auto question = m_home->ui().messages().at(m_home->ui().messages().size() - 1);
    QVERIFY(m_home->ui().messages().size() > asked);
    QVERIFY2(question.text.contains(QStringLiteral("Να αποθηκευτούν")), qPrintable(question.text));
    QCOMPARE(question.buttons, MsgButtons::YesNoCancel);
    QApplication::processEvents();
    const bool open = w && ChildWindow::frame(w)->isVisible();
    switch (MsgAnswer(answer)) {
    case MsgAnswer::Yes:
        QTRY_VERIFY(!w || !ChildWindow::frame(w)->isVisible());
        QCOMPARE(count(table), stored + 1);
        break;
    case MsgAnswer::No:
        QTRY_VERIFY(!w || !ChildWindow::frame(w)->isVisible());
        QCOMPARE(count(table), stored);
        break;
    default:
        QVERIFY(open);
        QCOMPARE(count(table), stored);
        // What was typed is still there.
        QCOMPARE(Support::child<QLineEdit>(w, QStringLiteral("txtSubject"))->text(),
                 QStringLiteral("Έλεγχος"));
        if (way == QLatin1String("MainExit"))
            QVERIFY(m_main && m_main->isVisible());
        break;
    }
}

void tst_windowkeys::escapeInTheMovementEditorAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes saves") << int(MsgAnswer::Yes);
    QTest::newRow("no drops") << int(MsgAnswer::No);
    QTest::newRow("cancel stays") << int(MsgAnswer::Cancel);
}

void tst_windowkeys::escapeInTheMovementEditorAsks()
{
    QFETCH(int, answer);
    const int stored = count(QStringLiteral("History"));
    frmHistory h;
    h.NowCode = 1;
    h.Load();
    h.show();
    QApplication::setActiveWindow(&h);
    QVERIFY(QTest::qWaitForWindowActive(&h));
    Keys::focus(Support::child<QLineEdit>(&h, QStringLiteral("Text7_0")));
    Keys::type(QStringLiteral("Πληρωμή"));
    m_home->ui().pushAnswer(MsgAnswer(answer));
    Keys::press(Qt::Key_Escape);
    QCOMPARE(m_home->ui().pendingAnswers(), 0);
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(h.isVisible(), MsgAnswer(answer) == MsgAnswer::Cancel);
    QCOMPARE(count(QStringLiteral("History")), stored + (MsgAnswer(answer) == MsgAnswer::Yes));
    if (h.isVisible())
        QCOMPARE(Support::child<QLineEdit>(&h, QStringLiteral("Text7_0"))->text(),
                 QStringLiteral("Πληρωμή"));
}

void tst_windowkeys::periodTypedByClickAndByKeys_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<int>("rows"); // rows of the period 01/02/2026 .. 28/02/2026
    for (const bool click : {true, false}) {
        const char *how = click ? "by click" : "by keys alone";
        QTest::addRow("journal %s", how) << "MnuΗμερολόγιο"
                                         << "frmHmerologio" << click << 4; // + blank and totals
        QTest::addRow("due list %s", how) << "mnuLigoun"
                                          << "frmLigounShow" << click << 1;
        QTest::addRow("appointment list %s", how) << "mnuDatesShow"
                                                  << "frmDatesShow" << click << 1;
    }
}

void tst_windowkeys::periodTypedByClickAndByKeys()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(bool, byClick);
    QFETCH(int, rows);
    openMain();
    m_main->menuItem(item)->trigger();
    QApplication::processEvents();
    QWidget *w = child(window);
    QVERIFY(w);
    activate(w);
    const qsizetype said = m_home->ui().messages().size();
    auto *view = Support::child<QTreeView>(w, QStringLiteral("ListView1"));
    auto *from = Support::child<QLineEdit>(w, QStringLiteral("txtFrom"));
    auto *to = Support::child<QLineEdit>(w, QStringLiteral("txtTo"));
    if (byClick) {
        Keys::focus(from);
        Keys::type(QStringLiteral("1/2/26"));
        Keys::focus(to);
        Keys::type(QStringLiteral("28.2.2026"));
        Keys::focus(from);
        QCOMPARE(QApplication::focusWidget(), from);
        QTest::mouseClick(Support::child<QToolButton>(w, QStringLiteral("lblClick_0")),
                          Qt::LeftButton);
    } else {
        // From the list, the first control, along the keys alone.
        Keys::focus(view);
        Keys::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), from);
        Keys::type(QStringLiteral("1/2/26"));
        Keys::press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), to);
        Keys::type(QStringLiteral("28.2.2026"));
        Keys::press(Qt::Key_Return);
        // On along the Tab order to the refresh action, pressed with Enter.
        for (int i = 0; i < 12 && QApplication::focusWidget()->objectName() != u"lblClick_0"; ++i)
            Keys::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lblClick_0"));
        Keys::press(Qt::Key_Return);
    }
    QCOMPARE(from->text(), QStringLiteral("01/02/2026"));
    QCOMPARE(to->text(), QStringLiteral("28/02/2026"));
    QTRY_COMPARE(view->model()->rowCount(), rows);
    QCOMPARE(m_home->ui().messages().size(), said);
}

void tst_windowkeys::changeDateBox_data()
{
    QTest::addColumn<QStringList>("typed"); // answers given in turn
    QTest::addColumn<QDate>("day");         // the appointment's day then (null: unchanged)
    QTest::addColumn<int>("refusals");
    QTest::newRow("dots") << QStringList{QStringLiteral("14.12.2026")} << QDate(2026, 12, 14) << 0;
    QTest::newRow("dashes") << QStringList{QStringLiteral("15-12-2026")} << QDate(2026, 12, 15)
                            << 0;
    QTest::newRow("two-digit year")
        << QStringList{QStringLiteral("16/12/26")} << QDate(2026, 12, 16) << 0;
    QTest::newRow("one-digit day and month, blanks")
        << QStringList{QStringLiteral("5 1 2027")} << QDate(2027, 1, 5) << 0;
    QTest::newRow("with a time") << QStringList{QStringLiteral("5/1/2027 10:30")}
                                 << QDate(2027, 1, 5) << 0;
    QTest::newRow("refused, then mended")
        << QStringList{QStringLiteral("31/02/2026"), QStringLiteral("28/02/2026")}
        << QDate(2026, 2, 28) << 1;
    QTest::newRow("refused, then cancelled")
        << QStringList{QStringLiteral("αύριο"), QString()} << QDate() << 1;
}

void tst_windowkeys::changeDateBox()
{
    QFETCH(QStringList, typed);
    QFETCH(QDate, day);
    QFETCH(int, refusals);
    frmDate::openNew(1, QStringLiteral("Παπαδόπουλος Γιώργος"), QDate(2026, 3, 20), QTime(10, 0));
    frmDate *w = frmDate::instance();
    QVERIFY(w);
    for (const QString &t : typed) {
        if (t.isNull())
            m_home->ui().pushInputCancel();
        else
            m_home->ui().pushInput(t);
    }
    // A double-click on the day, as the user asks for it.
    QTest::mouseDClick(Support::child<QLabel>(w, QStringLiteral("lblDate")), Qt::LeftButton);
    QCOMPARE(m_home->ui().pendingAnswers(), 0);
    const auto inputs = m_home->ui().inputs();
    QCOMPARE(inputs.size(), typed.size());
    QCOMPARE(inputs.first().title, QStringLiteral("Αλλαγή Ημερομηνίας Σε συνάντηση"));
    QCOMPARE(inputs.first().def, QStringLiteral("20/03/2026"));
    // Asked again with what was typed, to mend it.
    for (qsizetype i = 1; i < inputs.size(); ++i)
        QCOMPARE(inputs.at(i).def, typed.at(i - 1));
    QCOMPARE(m_home->ui().messageTexts().count(GreekLocale::typedDateForm()), refusals);
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("lblDate"))->text(),
             GreekLocale::date(day.isValid() ? day : QDate(2026, 3, 20)));
    ChildWindow::frame(w)->deleteLater();
}

QTEST_MAIN(tst_windowkeys)
#include "tst_windowkeys.moc"
