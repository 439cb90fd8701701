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
#include "queries/frmList2.h"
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
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <tuple>

namespace {

// Windows whose keys are their own: the editor's page takes Tab as a tab.
const QStringList kOwnKeys = {QStringLiteral("frmWordPad")};

// A control that runs an action when pressed: a push button, a tool button or a command-bar
// label with something to show what it does.
// Actions a test does not press: window/control.
const QStringList kNotPressed = {};
// The calculator's "=" holds the focus and takes what is typed (a blank too) into the sum:
// Enter presses it.
const QStringList kEnterPresses = {QStringLiteral("frmCalcu/cmdEqual")};

bool isAction(QWidget *w, const QWidget *window)
{
    if (!qobject_cast<QPushButton *>(w) && !qobject_cast<QToolButton *>(w) &&
        !qobject_cast<ToolbarLabel *>(w))
        return false;
    if (w->inherits("DatePicker"))
        return false; // reached by F4 from its box
    // Up to the window only: a child window lies in the area's own scroll area.
    for (QWidget *p = w->parentWidget(); p && p != window && !p->isWindow(); p = p->parentWidget())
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

    void everyActionPressedByKeys_data();
    void everyActionPressedByKeys();
    void ctrlTabLeavesTextAreas_data();
    void ctrlTabLeavesTextAreas();
    void closingTypedWorkAsks_data();
    void closingTypedWorkAsks();
    void cardAsksOnlyWhenChanged_data();
    void cardAsksOnlyWhenChanged();
    void escapeInTheMovementEditorAsks_data();
    void escapeInTheMovementEditorAsks();
    void periodTypedByClickAndByKeys_data();
    void periodTypedByClickAndByKeys();
    void periodByClicksAnywhere_data();
    void periodByClicksAnywhere();
    void changeDateBox_data();
    void changeDateBox();
    void shortYearsByWhatTheDateIsFor_data();
    void shortYearsByWhatTheDateIsFor();
    void contextMenusByKeys_data();
    void contextMenusByKeys();
    void firstFocus_data();
    void firstFocus();

private:
    void openMain();
    // The main window, then the window its menu item opens, in front with the keys in it; none
    // when no such window opened.
    QWidget *openFromMenu(const QString &item, const QString &window);
    // A menu item's window, or "appointment", "to-do": a new one.
    void openBy(const QString &opener);
    // Walks the window with Tab and presses each action control it reaches; reopen() opens
    // the window again after a press closed it (none: a dialog). Returns the presses.
    int exercise(QWidget *window, const std::function<QWidget *()> &reopen, QStringList &offences);
    [[nodiscard]] QWidget *child(const QString &name) const;
    void activate(QWidget *window);
    [[nodiscard]] int count(const QString &table) const
    {
        return m_data->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    QPointer<MDIMain> m_main;
    // Set while a window's controls are pressed: a modal window a press opens is closed.
    bool m_pressing = false;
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

QWidget *tst_windowkeys::openFromMenu(const QString &item, const QString &window)
{
    openMain();
    m_main->menuItem(item)->trigger();
    QApplication::processEvents();
    QWidget *w = child(window);
    if (w)
        activate(w);
    return w;
}

void tst_windowkeys::openBy(const QString &opener)
{
    if (opener == u"appointment")
        Hooks::newAppointment(1, QStringLiteral("Παπαδόπουλος Γιώργος"));
    else if (opener == u"to-do")
        frmThink::openNew();
    else
        m_main->menuItem(opener)->trigger();
    QApplication::processEvents();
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

void tst_windowkeys::everyActionPressedByKeys_data()
{
    QTest::addColumn<QString>("opener"); // a menu item, or "appointment", "to-do"
    for (const char *item :
         {"mnuCards",         "MnuΗμερολόγιο",   "mnuLigoun",   "mnuDatesShow", "mnuThinksShow",
          "mnuCalendar",      "mnuToday",        "mnuNameDay",  "mnuCalls",     "mnuCaller",
          "mnuList",          "mnuLabels",       "mnuQuery",    "mnuAlarm",     "mnuOptions",
          "mnuOwner",         "mnuPass",         "mnuUsers",    "mnuCategory",  "mnuFieldsCard",
          "mnuFieldsHistory", "mnuCalculator",   "mnuAbout",    "mnuMedra",     "MnuFarmaka",
          "MnuListaFramaka",  "mnuListfromMemo", "appointment", "to-do"})
        QTest::newRow(item) << QString::fromUtf8(item);
}

// Each window a menu item opens (a child window, a dialog, a free window), walked with Tab:
// every action control is reached and named, and Space or Enter on it does what a click does.
// Whatever a press asks is answered with its cancel; what it opens is closed again.
void tst_windowkeys::everyActionPressedByKeys()
{
    QFETCH(QString, opener);
    openMain();
    m_home->ui().cancelUnscripted(true);
    const auto shown = [this] {
        QList<QWidget *> list;
        for (QWidget *w : m_main->childWindows())
            if (w->isVisible())
                list << w;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != m_main && !qobject_cast<QMenu *>(w) &&
                !w->inherits("QComboBoxPrivateContainer") && !w->inherits("QTipLabel"))
                list << w;
        return list;
    };
    const QList<QWidget *> before = shown();
    const auto open = [&] { openBy(opener); };

    QStringList offences;
    int walked = 0;
    int pressed = 0;
    m_pressing = false;
    // A modal window the item opens is walked while it runs; one a press opens is closed.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (m_pressing) {
            modal->close();
            return;
        }
        ++walked;
        pressed += exercise(modal, nullptr, offences);
        if (modal->isVisible())
            modal->close();
    });
    watch.start();
    open();
    QList<QWidget *> opened;
    for (QWidget *w : shown())
        if (!before.contains(w))
            opened << w;
    // A window open from the start is brought to the front.
    if (opened.isEmpty() && !walked && m_main->mdiArea()->activeSubWindow())
        opened << m_main->mdiArea()->activeSubWindow()->widget();
    for (QWidget *w : std::as_const(opened))
        if (!kOwnKeys.contains(w->objectName())) {
            ++walked;
            const QString name = w->objectName();
            pressed += exercise(
                w,
                [&]() -> QWidget * {
                    open();
                    for (QWidget *again : shown())
                        if (again->objectName() == name)
                            return again;
                    return nullptr;
                },
                offences);
        }
    watch.stop();
    QVERIFY2(walked > 0, "the item opened no window");
    for (const QString &o : offences)
        qWarning().noquote() << opener + QStringLiteral(": ") + o;
    QVERIFY2(offences.isEmpty(), qPrintable(offences.join(u'\n')));
    QVERIFY(pressed >= 0);
}

int tst_windowkeys::exercise(QWidget *window, const std::function<QWidget *()> &reopen,
                             QStringList &offences)
{
    const QString name = window->objectName();
    QPointer<QWidget> w = window;
    const auto bringForward = [&] {
        if (m_main->childWindows().contains(w.data())) {
            // The main window is in front again after a window a press opened has gone.
            QApplication::setActiveWindow(m_main);
            ChildWindow::raise(w);
        } else {
            w->activateWindow();
            QApplication::setActiveWindow(w);
        }
        QApplication::processEvents();
        // A free window that gave the focus to none of its controls: its first by Tab.
        for (QWidget *f = w->nextInFocusChain();
             f != w &&
             (!QApplication::focusWidget() || !w->isAncestorOf(QApplication::focusWidget()));
             f = f->nextInFocusChain())
            if ((f->focusPolicy() & Qt::TabFocus) && f->isVisible() && f->isEnabled())
                f->setFocus(Qt::TabFocusReason);
        return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget());
    };
    if (!bringForward()) {
        offences << name + QStringLiteral(": no control takes the focus");
        return 0;
    }
    // The walk: once round the window with Tab.
    QList<QWidget *> order;
    QWidget *start = QApplication::focusWidget();
    for (int step = 0; step < 400; ++step) {
        QWidget *now = QApplication::focusWidget();
        if (!now || !w->isAncestorOf(now)) {
            offences << name + QStringLiteral(": Tab left the window");
            break;
        }
        if (!order.contains(now))
            order << now;
        if (isAction(now, w) && nameOf(now).isEmpty())
            offences << name + u'/' + now->objectName() + QStringLiteral(": no accessible name");
        Keys::press(Qt::Key_Tab, keepsTab(now) ? Qt::ControlModifier : Qt::NoModifier);
        if (QApplication::focusWidget() == start)
            break;
        if (QApplication::focusWidget() == now) {
            offences << name + u'/' + now->objectName() + QStringLiteral(": holds Tab");
            break;
        }
    }
    QStringList actions;
    for (QWidget *a : w->findChildren<QWidget *>())
        if (a->isVisibleTo(w) && a->isEnabled() && isAction(a, w)) {
            if (!order.contains(a))
                offences << name + u'/' + a->objectName() + QStringLiteral(" \"") + nameOf(a) +
                                QStringLiteral("\": not reached by Tab");
            else
                actions << a->objectName() + u'#' + QString::number(actions.size());
        }

    // The presses, in the Tab order: each reached again by Tab from where the focus is.
    int pressed = 0;
    bool enter = false;
    for (const QString &entry : std::as_const(actions)) {
        const QString actionName = entry.section(u'#', 0, 0);
        const int index = entry.section(u'#', 1).toInt();
        if (kNotPressed.contains(name + u'/' + actionName))
            continue;
        if (!w || !w->isVisible()) {
            w = reopen ? reopen() : nullptr;
            if (!w || !bringForward())
                break; // a dialog that closed is not opened again
        }
        // The same control again, also in a window opened anew: by its name, or for a control
        // without a name: by its place among the actions.
        QWidget *a = nullptr;
        int seen = 0;
        for (QWidget *c : w->findChildren<QWidget *>())
            if (!a && c->isVisibleTo(w) && isAction(c, w) && seen++ == index &&
                c->objectName() == actionName)
                a = c;
        for (QWidget *c : w->findChildren<QWidget *>(actionName))
            if (!a && !actionName.isEmpty() && c->isVisibleTo(w))
                a = c;
        if (!a || !a->isEnabled())
            continue; // an earlier press greyed it
        if (!bringForward()) {
            offences << name + QStringLiteral(": no control takes the focus again");
            break;
        }
        // A grid that takes Tab from cell to cell lets it go at its last cell.
        for (int step = 0;
             step < 3000 && QApplication::focusWidget() && QApplication::focusWidget() != a; ++step)
            Keys::press(Qt::Key_Tab, keepsTab(QApplication::focusWidget()) ? Qt::ControlModifier
                                                                           : Qt::NoModifier);
        if (QApplication::focusWidget() != a) {
            offences << name + u'/' + actionName + QStringLiteral(": not reached again by Tab");
            continue;
        }
        const QList<QWidget *> others = QApplication::topLevelWidgets();
        const QList<QWidget *> children = m_main->childWindows();
        int clicks = 0;
        QPointer<QWidget> guard = a;
        if (auto *b = qobject_cast<QAbstractButton *>(a))
            connect(b, &QAbstractButton::clicked, this, [&clicks] { ++clicks; });
        else if (auto *l = qobject_cast<ToolbarLabel *>(a))
            connect(l, &ToolbarLabel::clicked, this, [&clicks] { ++clicks; });
        // Space presses every button; a picture button answers Enter as well: in turn.
        const bool picture = qobject_cast<ToolbarLabel *>(a) || a->inherits("PictureButton") ||
                             a->focusPolicy() == Qt::TabFocus;
        m_pressing = true;
        Keys::press((picture && enter) || kEnterPresses.contains(name + u'/' + actionName)
                        ? Qt::Key_Return
                        : Qt::Key_Space);
        enter = picture ? !enter : enter;
        // Enter presses as a click seen: the button comes up a moment later.
        (void)QTest::qWaitFor([&clicks] { return clicks > 0; }, 2000);
        QApplication::processEvents();
        m_pressing = false;
        if (guard)
            disconnect(guard, nullptr, this, nullptr);
        if (clicks != 1)
            offences << name + u'/' + actionName + QStringLiteral(" \"") +
                            (guard ? nameOf(guard) : QString()) +
                            QStringLiteral("\": the key did not press it");
        ++pressed;
        // What the press opened goes again.
        for (QWidget *c : m_main->childWindows())
            if (!children.contains(c) && c != w)
                ChildWindow::close(c);
        for (QWidget *t : QApplication::topLevelWidgets())
            if (!others.contains(t) && t != w && t->isVisible() && t != m_main)
                t->close();
        QApplication::processEvents();
    }
    return pressed;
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
    QTest::newRow("query result's letter body") << "frmList2"
                                                << "RichTextBox1";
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
    } else if (window == QLatin1String("frmList2")) {
        CardQuery query;
        query.columns = {QStringLiteral("επωνυμο")};
        frmList2::showQuery(query);
    } else {
        frmThink::openNew();
    }
    QApplication::processEvents();
    QWidget *w = child(window);
    QVERIFY(w);
    if (window == QLatin1String("frmList2")) {
        // The letters' panel, opened with its own button.
        activate(w);
        QTest::mouseClick(Support::child<QToolButton>(w, QStringLiteral("lblClick_0")),
                          Qt::LeftButton);
        QApplication::processEvents();
    }
    // The card's fields are named by their columns: the area whose name holds it.
    QAbstractScrollArea *text = nullptr;
    for (auto *t : w->findChildren<QAbstractScrollArea *>())
        if (!text && t->objectName().startsWith(area) &&
            (qobject_cast<QPlainTextEdit *>(t) || qobject_cast<QTextEdit *>(t)))
            text = t;
    auto *plain = qobject_cast<QPlainTextEdit *>(text);
    auto *rich = qobject_cast<QTextEdit *>(text);
    const auto setText = [&](const QString &t) {
        plain ? plain->setPlainText(t) : rich->setPlainText(t);
    };
    const auto textNow = [&] { return plain ? plain->toPlainText() : rich->toPlainText(); };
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
    QVERIFY(!(plain ? plain->isReadOnly() : rich->isReadOnly()));
    setText(QStringLiteral("πρώτη γραμμή"));
    Keys::focus(text);
    QCOMPARE(QApplication::focusWidget(), text);
    plain ? plain->moveCursor(QTextCursor::End) : rich->moveCursor(QTextCursor::End);
    QMdiSubWindow *before = m_main->mdiArea()->activeSubWindow();

    Keys::press(Qt::Key_Tab, Qt::ControlModifier);
    QWidget *now = QApplication::focusWidget();
    QVERIFY(now && now != text);
    QVERIFY2(w->isAncestorOf(now), qPrintable(now->objectName()));
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), before);
    QCOMPARE(textNow(), QStringLiteral("πρώτη γραμμή"));

    // Back with Ctrl+Shift+Tab: the text is not selected, and a key adds to it.
    Keys::press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QCOMPARE(m_main->mdiArea()->activeSubWindow(), before);
    QTest::qWait(20);
    QVERIFY(!(plain ? plain->textCursor() : rich->textCursor()).hasSelection());
    Keys::type(QStringLiteral("!"));
    QCOMPARE(textNow(), QStringLiteral("πρώτη γραμμή!"));
    // The window switcher keeps its own keys.
    Keys::press(Qt::Key_F6, Qt::ControlModifier);
    QTRY_VERIFY(m_main->mdiArea()->activeSubWindow() != before);
    setText(QString());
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

void tst_windowkeys::cardAsksOnlyWhenChanged_data()
{
    QTest::addColumn<bool>("add");    // else an edit of the card on show
    QTest::addColumn<bool>("change"); // a key typed into the surname
    QTest::addColumn<QString>("way"); // CtrlW, Escape, TitleBar
    QTest::addColumn<int>("answer");  // MsgAnswer; Ok: no question
    for (const bool add : {false, true})
        for (const char *way : {"CtrlW", "Escape", "TitleBar"}) {
            const char *mode = add ? "add" : "edit";
            QTest::addRow("%s unchanged %s", mode, way)
                << add << false << QString::fromUtf8(way) << int(MsgAnswer::Ok);
            for (const auto &[answer, name] :
                 {std::pair{MsgAnswer::Yes, "yes"}, std::pair{MsgAnswer::No, "no"},
                  std::pair{MsgAnswer::Cancel, "cancel"}})
                // A new card with a surname alone cannot be saved: Yes is the edit's.
                if (!add || answer != MsgAnswer::Yes)
                    QTest::addRow("%s changed %s %s", mode, way, name)
                        << add << true << QString::fromUtf8(way) << int(answer);
        }
}

void tst_windowkeys::cardAsksOnlyWhenChanged()
{
    QFETCH(bool, add);
    QFETCH(bool, change);
    QFETCH(QString, way);
    QFETCH(int, answer);
    // A card that saves as it is: its category is set.
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO CardKategory (Code, Description) VALUES (90, 'Πελάτες')")));
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET category = 90 WHERE code = 1")));
    openMain();
    m_main->menuItem(QStringLiteral("mnuCards"))->trigger();
    QApplication::processEvents();
    QPointer<QWidget> w = child(QStringLiteral("frmAddress"));
    QVERIFY(w);
    activate(w);
    const int cards = count(QStringLiteral("Cards"));
    QTest::mouseClick(Support::child<QWidget>(w, add ? QStringLiteral("lblClick_5")
                                                     : QStringLiteral("lblClick_6")),
                      Qt::LeftButton);
    auto *surname = Support::child<QLineEdit>(w, QStringLiteral("Text7_0"));
    QVERIFY(!surname->isReadOnly());
    Keys::focus(surname);
    QCOMPARE(QApplication::focusWidget(), surname);
    if (change) {
        Keys::press(Qt::Key_End);
        Keys::type(QStringLiteral("ς"));
    }
    const QString typed = surname->text();
    const qsizetype said = m_home->ui().messages().size();
    if (answer != int(MsgAnswer::Ok))
        m_home->ui().pushAnswer(MsgAnswer(answer));
    if (way == QLatin1String("CtrlW"))
        Keys::press(Qt::Key_W, Qt::ControlModifier);
    else if (way == QLatin1String("Escape"))
        Keys::press(Qt::Key_Escape);
    else
        ChildWindow::frame(w)->close();
    QApplication::processEvents();
    QCOMPARE(m_home->ui().pendingAnswers(), 0);
    const auto messages = m_home->ui().messages().mid(said);
    if (answer == int(MsgAnswer::Ok)) {
        QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.at(0).text.contains(QStringLiteral("Να αποθηκευτούν")),
                 qPrintable(messages.at(0).text));
        QCOMPARE(messages.at(0).buttons, MsgButtons::YesNoCancel);
    }
    const QString stored =
        m_data->scalar(QStringLiteral("SELECT επωνυμο FROM Cards WHERE code = 1")).toString();
    QCOMPARE(count(QStringLiteral("Cards")), cards);
    if (answer == int(MsgAnswer::Cancel)) {
        QVERIFY(w && ChildWindow::frame(w)->isVisible());
        QCOMPARE(surname->text(), typed);
        QCOMPARE(stored, QStringLiteral("Παπαδόπουλος"));
    } else {
        QTRY_VERIFY(!w || !ChildWindow::frame(w)->isVisible());
        QCOMPARE(stored, answer == int(MsgAnswer::Yes) ? typed : QStringLiteral("Παπαδόπουλος"));
    }
}

void tst_windowkeys::escapeInTheMovementEditorAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const auto &[how, key, modifiers] :
         {std::tuple{"Escape", Qt::Key_Escape, Qt::NoModifier},
          std::tuple{"Ctrl+W", Qt::Key_W, Qt::ControlModifier}}) {
        QTest::addRow("%s, yes saves", how) << int(MsgAnswer::Yes) << int(key) << int(modifiers);
        QTest::addRow("%s, no drops", how) << int(MsgAnswer::No) << int(key) << int(modifiers);
        QTest::addRow("%s, cancel stays", how)
            << int(MsgAnswer::Cancel) << int(key) << int(modifiers);
    }
}

void tst_windowkeys::escapeInTheMovementEditorAsks()
{
    QFETCH(int, answer);
    QFETCH(int, key);
    QFETCH(int, modifiers);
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
    Keys::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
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
    QWidget *w = openFromMenu(item, window);
    QVERIFY(w);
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

void tst_windowkeys::periodByClicksAnywhere_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("at"); // where the clicks land: 0 start, 1 middle, 2 end of the date
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("rows"); // -1: not counted
    const struct
    {
        const char *row, *item, *window;
        int rows;
    } windows[] = {
        {"journal", "MnuΗμερολόγιο", "frmHmerologio", 4}, // + blank and totals
        {"due list", "mnuLigoun", "frmLigounShow", 1},
        {"appointment list", "mnuDatesShow", "frmDatesShow", 1},
        {"card's history", "mnuCards", "frmAddress", -1},
    };
    const char *places[] = {"start", "middle", "end"};
    for (const auto &w : windows) {
        for (int at = 0; at < 3; ++at)
            QTest::addRow("%s, clicked at the %s", w.row, places[at])
                << QString::fromUtf8(w.item) << QString::fromUtf8(w.window) << at << "01022026"
                << "28022026" << w.rows;
        QTest::addRow("%s, reversed", w.row)
            << QString::fromUtf8(w.item) << QString::fromUtf8(w.window) << 1 << "28022026"
            << "01022026" << w.rows;
    }
}

// The period typed as a user does after a click anywhere in each box: a whole date typed
// after the click is that date, and a period whose end is before its start is said before the
// list shows it (in its right order).
void tst_windowkeys::periodByClicksAnywhere()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(int, at);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, rows);
    QWidget *w = openFromMenu(item, window);
    QVERIFY(w);
    QWidget *pair = w;
    QAbstractButton *show = nullptr;
    if (window == u"frmAddress") {
        // The history page of the card shown.
        pair = Support::child<QWidget>(w, QStringLiteral("Frame5"));
        for (QTabBar *strip : w->findChildren<QTabBar *>())
            for (int i = 0; i < strip->count(); ++i)
                if (strip->tabText(i).remove(u'&') == u"Ιστορικό")
                    strip->setCurrentIndex(i);
        QTRY_VERIFY(pair->isVisible());
        show = Support::child<QAbstractButton>(pair, QStringLiteral("CmdShow"));
    } else {
        show = Support::child<QAbstractButton>(w, QStringLiteral("lblClick_0"));
    }
    auto *fromBox = Support::child<QLineEdit>(pair, QStringLiteral("txtFrom"));
    auto *toBox = Support::child<QLineEdit>(pair, QStringLiteral("txtTo"));
    const auto clickAt = [at](QLineEdit *box) {
        const int text = box->fontMetrics().horizontalAdvance(box->displayText());
        const int x = at == 0 ? 3 : at == 1 ? text / 2 : text;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
    };
    const qsizetype said = m_home->ui().messages().size();
    clickAt(fromBox);
    QCOMPARE(QApplication::focusWidget(), fromBox);
    Keys::type(from);
    // Enter goes on to "Έως", its text selected; a click there lands where it lands.
    Keys::press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), toBox);
    clickAt(toBox);
    Keys::type(to);
    Keys::focus(fromBox);
    QTest::mouseClick(show, Qt::LeftButton);
    const auto whole = [](const QString &digits) {
        return digits.left(2) + u'/' + digits.mid(2, 2) + u'/' + digits.mid(4);
    };
    QCOMPARE(fromBox->text(), whole(from));
    QCOMPARE(toBox->text(), whole(to));
    const bool reversed = from > to;
    QTRY_COMPARE(m_home->ui().messages().size(), said + (reversed ? 1 : 0));
    if (reversed)
        QVERIFY2(m_home->ui().lastMessage().text.contains(QStringLiteral("«Έως»")),
                 qPrintable(m_home->ui().lastMessage().text));
    if (rows >= 0)
        QTRY_COMPARE(Support::child<QTreeView>(w, QStringLiteral("ListView1"))->model()->rowCount(),
                     rows);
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
    // An appointment's new day lies around today, never a century back.
    QTest::newRow("two-digit year of next year")
        << QStringList{QStringLiteral("15/1/27")} << QDate(2027, 1, 15) << 0;
    QTest::newRow("a year no data file holds, then mended")
        << QStringList{QStringLiteral("15/1/0027"), QStringLiteral("15/1/2027")}
        << QDate(2027, 1, 15) << 1;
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

void tst_windowkeys::shortYearsByWhatTheDateIsFor_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // once left; "" when refused
    // The clock stands at 15/03/2026. A period lies around today; the calls' search and the
    // purge of old records look back.
    const struct
    {
        const char *row, *item, *window, *box, *typed, *shown;
    } rows[] = {
        {"journal, next year", "MnuΗμερολόγιο", "frmHmerologio", "txtFrom", "15/1/27",
         "15/01/2027"},
        {"journal, this year", "MnuΗμερολόγιο", "frmHmerologio", "txtTo", "1.3.26", "01/03/2026"},
        {"journal, fifty years ahead", "MnuΗμερολόγιο", "frmHmerologio", "txtFrom", "1/1/76",
         "01/01/2076"},
        {"journal, past fifty years ahead", "MnuΗμερολόγιο", "frmHmerologio", "txtFrom", "1/1/77",
         "01/01/1977"},
        {"journal, a year no file holds", "MnuΗμερολόγιο", "frmHmerologio", "txtFrom", "1/1/0050",
         ""},
        {"due list, next year", "mnuLigoun", "frmLigounShow", "txtTo", "150127", "15/01/2027"},
        {"appointment list, next year", "mnuDatesShow", "frmDatesShow", "txtTo", "15-1-27",
         "15/01/2027"},
        {"calls, last century", "mnuCalls", "frmCalls", "txtFrom", "15/1/27", "15/01/1927"},
        {"calls, this year", "mnuCalls", "frmCalls", "txtFrom", "1/3/26", "01/03/2026"},
        {"purge, last century", "mnuFixFile", "frmFixFiles", "txtDate", "15/1/27", "15/01/1927"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.row) << QString::fromUtf8(r.item) << QString::fromUtf8(r.window)
                             << QString::fromUtf8(r.box) << QString::fromUtf8(r.typed)
                             << QString::fromUtf8(r.shown);
}

// A two-digit year typed into a window's date box, as the user types it, is read by what the
// box's dates are for.
void tst_windowkeys::shortYearsByWhatTheDateIsFor()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget *w = openFromMenu(item, window);
    QVERIFY(w);
    auto *date = Support::child<QLineEdit>(w, box);
    const qsizetype said = m_home->ui().messageTexts().count(GreekLocale::typedDateForm());
    Keys::focus(date);
    Keys::type(typed);
    Keys::press(Qt::Key_Tab);
    if (shown.isEmpty()) {
        QTRY_COMPARE(m_home->ui().messageTexts().count(GreekLocale::typedDateForm()), said + 1);
        QTRY_COMPARE(QApplication::focusWidget(), date);
        QCOMPARE(date->selectedText(), date->displayText());
        return;
    }
    QTRY_VERIFY(QApplication::focusWidget() != date);
    QCOMPARE(date->text(), shown);
    QCOMPARE(m_home->ui().messageTexts().count(GreekLocale::typedDateForm()), said);
}

void tst_windowkeys::contextMenusByKeys_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("rows"); // planted before the window opens
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const struct
    {
        const char *row, *item, *window, *menu, *rows;
    } windows[] = {
        {"calendar's day", "mnuCalendar", "frmCalend", "MnuPopUpDate",
         "INSERT INTO Dates (contact, codecard, Subject, Location, Day, Start, \"End\", Remind, "
         "\"User\") VALUES ('Άλφα', 1, 'Πρώτο', '', '2026-03-15', '09:00', '09:30', '09:00', ''), "
         "('Βήτα', 1, 'Δεύτερο', '', '2026-03-15', '11:00', '11:30', '11:00', '')"},
        {"calls", "mnuCalls", "frmCalls", "mnuPopUp10",
         "INSERT INTO Calls (ΗΜΕΡΟΜΗΝΙΑ, ΩΡΑ, ΟΝΟΜΑ, ΤΗΛΕΦΩΝΟ, CODECARD) VALUES "
         "('2026-03-15', '09:00:00', 'Άλφα', '2101234567', 1), "
         "('2026-03-15', '10:00:00', 'Βήτα', '2107654321', 1)"},
        {"categories", "mnuCategory", "frmCategory", "MnuPopUpCat",
         "INSERT INTO CardKategory (Code, Description) VALUES (90, 'Άλφα'), (91, 'Βήτα')"},
    };
    for (const auto &w : windows) {
        const auto rows = QString::fromUtf8(w.rows);
        QTest::addRow("%s, Menu key", w.row)
            << QString::fromUtf8(w.item) << QString::fromUtf8(w.window) << QString::fromUtf8(w.menu)
            << rows << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::addRow("%s, Shift+F10", w.row)
            << QString::fromUtf8(w.item) << QString::fromUtf8(w.window) << QString::fromUtf8(w.menu)
            << rows << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
}

// A list's pop-up menu opens from the keys on the row with the focus, as a right-click on it
// would: that row stays the chosen one and the menu stands over it, its commands on.
void tst_windowkeys::contextMenusByKeys()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, menu);
    QFETCH(QString, rows);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(m_data->exec(rows));
    QWidget *w = openFromMenu(item, window);
    QVERIFY(w);
    auto *list = Support::child<QTreeView>(w, QStringLiteral("ListView1"));
    QTRY_VERIFY(list->model()->rowCount() >= 2);
    Keys::focus(list);
    QCOMPARE(QApplication::focusWidget(), list);
    Keys::press(Qt::Key_Home);
    Keys::press(Qt::Key_Down);
    const QModelIndex row = list->currentIndex();
    QCOMPARE(row.row(), 1);
    Keys::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), menu);
    const QRect shown = list->visualRect(list->model()->index(1, 0));
    QVERIFY2(shown.contains(list->viewport()->mapFromGlobal(popup->pos())),
             "the menu stands over the focused row");
    QCOMPARE(list->currentIndex().row(), 1);
    QVERIFY(popup->actions().first()->isEnabled());
    popup->hide();
}

void tst_windowkeys::firstFocus_data()
{
    QTest::addColumn<QString>("opener"); // a menu item, or "appointment", "to-do"
    QTest::addColumn<QString>("focus");  // the control with the focus as the window opens
    const struct
    {
        const char *opener, *focus;
    } rows[] = {
        // The card window browses: its first command.
        {"mnuCards", "lblClick_1"},
        // Lists of a period, of the day, of look-ups: the list, or the box that searches it.
        {"MnuΗμερολόγιο", "ListView1"},
        {"mnuLigoun", "ListView1"},
        {"mnuDatesShow", "ListView1"},
        {"mnuToday", "ListView1"},
        {"mnuNameDay", "ListView1"},
        {"mnuUsers", "ListView1"},
        {"mnuOptions", "ListView1"},
        {"MnuFarmaka", "ListView1"},
        {"mnuMedra", "Text1"},
        {"MnuListaFramaka", "Text1"},
        {"mnuListfromMemo", "Text1"},
        {"mnuCalls", "Text1"},
        {"mnuList", "ΚΑΤΗΓΟΡΙΑ"},
        // Lists kept with a toolbar, the month, the commands of a query.
        {"mnuThinksShow", "Toolbar1"},
        {"mnuCategory", "Toolbar1"},
        {"mnuCalendar", "cmdPrevious"},
        {"mnuQuery", "lblClick_0"},
        {"mnuAlarm", "lblClick_0"},
        // The first box typed in.
        {"mnuCaller", "Text1"},
        {"mnuLabels", "txtCol"},
        {"mnuOwner", "Text7_5"},
        {"mnuPass", "Text1_1"},
        {"mnuFieldsCard", "Text1_0"},
        {"mnuFieldsHistory", "Text1_19"},
        {"appointment", "txtContact"},
        {"to-do", "txtSubject"},
        // The sum takes the keys; About offers its one command.
        {"mnuCalculator", "cmdEqual"},
        {"mnuAbout", "cmdSysInfo"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.opener) << QString::fromUtf8(r.opener) << QString::fromUtf8(r.focus);
}

// Each window opens with the keys where the user starts: its first box to type in, or, in a
// window of lists and commands, its first control.
void tst_windowkeys::firstFocus()
{
    QFETCH(QString, opener);
    QFETCH(QString, focus);
    openMain();
    m_home->ui().cancelUnscripted(true);
    QString took;
    // A modal window is looked at while it runs, then closed.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            QApplication::processEvents();
            if (QWidget *f = QApplication::focusWidget(); f && modal->isAncestorOf(f))
                took = f->objectName();
            modal->close();
        }
    });
    watch.start();
    openBy(opener);
    QTest::qWait(50);
    watch.stop();
    if (took.isEmpty()) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY2(f, "no control has the focus");
        took = f->objectName();
        // An editable list's box stands for its list.
        if (took.isEmpty() && f->parentWidget())
            took = f->parentWidget()->objectName();
    }
    qWarning().noquote() << opener << "opens on" << took;
    QCOMPARE(took, focus);
}

QTEST_MAIN(tst_windowkeys)
#include "tst_windowkeys.moc"
