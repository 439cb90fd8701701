#include "kit/OffThread.h"
#include "platform/UiServices.h"
#include "session/MDIMain.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// An X server of the test's own (Xvfb), on the display it picks; stopped when it goes.
class XServer
{
public:
    XServer()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        QByteArray fd = QByteArray::number(fds[1]);
        QByteArray args[] = {"Xvfb", "-displayfd",  fd,        "-nolisten", "tcp", "-screen",
                             "0",    "1024x768x24", "-noreset"};
        char *argv[std::size(args) + 1] = {};
        for (size_t i = 0; i < std::size(args); ++i)
            argv[i] = args[i].data();
        m_pid = ::fork();
        if (m_pid == 0) {
            // Ends with the test, should the test end without stopping it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display's number once it takes connections; a busy machine may
        // take a while.
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && ::poll(&p, 1, 60000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            m_display += c;
        ::close(fds[0]);
        if (!m_display.isEmpty())
            m_display.prepend(':');
    }
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    [[nodiscard]] const QByteArray &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// The window manager's side, on a connection of its own: the close request it sends when the
// user clicks a window's X, and after it a mark the program sees once it has read every
// message before it.
class WindowManager : public QAbstractNativeEventFilter
{
public:
    WindowManager()
        : m_c(xcb_connect(nullptr, nullptr))
        , m_protocols(atom(m_c, "WM_PROTOCOLS"))
        , m_delete(atom(m_c, "WM_DELETE_WINDOW"))
        , m_mark(atom(m_c, "KORDALIN_TEST_MARK"))
    {
        qApp->installNativeEventFilter(this);
    }
    ~WindowManager() override { xcb_disconnect(m_c); }
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // The close request to `window`, and the mark after it; returns at once.
    void close(QWidget *window)
    {
        m_settled = false;
        send(window->winId(), m_protocols, m_delete);
        send(window->winId(), m_mark, 0);
        xcb_flush(m_c);
    }
    // True once the program has read the mark and then run what it queued on reading the
    // messages before it.
    [[nodiscard]] bool settled() const { return m_settled; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *e = static_cast<const xcb_client_message_event_t *>(message);
        if (type == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
            e->type == m_mark) {
            QMetaObject::invokeMethod(
                qApp, [this] { m_settled = true; }, Qt::QueuedConnection);
            return true;
        }
        return false;
    }

private:
    void send(xcb_window_t window, xcb_atom_t type, xcb_atom_t what)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = type;
        e.data.data32[0] = what;
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
    }

    xcb_connection_t *m_c;
    xcb_atom_t m_protocols, m_delete, m_mark;
    bool m_settled = false;
};

// A child window that notes its closing.
class Recorder : public QWidget
{
public:
    Recorder(const QString &name, QStringList *log)
        : m_log(log)
    {
        setObjectName(name);
    }

protected:
    void closeEvent(QCloseEvent *) override
    {
        m_log->append(objectName() + QStringLiteral(" closed"));
    }

private:
    QStringList *m_log;
};

QWidget *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
            return w;
    return nullptr;
}

const QString JobQuestion =
    QStringLiteral("Μια εργασία βρίσκεται σε εξέλιξη. Να σταματήσει και να κλείσει το πρόγραμμα;");

} // namespace

// The window manager's close (the title bar's X, Alt+F4) on a real X server, as a desktop sends
// it: the main window hears it while a job's progress window blocks it.
class tst_windowmanagerclose : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        startFixture();
        settledUser();
    }
    void cleanup() { finishFixture(); }

    void closeDuringAJob_data();
    void closeDuringAJob();
    void closeWithoutAJobAsksAsEver();
    void aMessageBoxStillBlocksTheClose();
};

void tst_windowmanagerclose::closeDuringAJob_data()
{
    QTest::addColumn<bool>("toMain");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("main window, Όχι") << true << MsgAnswer::No;
    QTest::newRow("main window, Ναι") << true << MsgAnswer::Yes;
    // The progress window's own close answers as its "Ακύρωση" does, and asks nothing.
    QTest::newRow("progress window") << false << MsgAnswer::No;
}

// The main window's close while a job runs asks whether to stop it: "Όχι" leaves the job
// running and the program open; "Ναι" stops the job, and the program closes once the job has
// ended, not before.
void tst_windowmanagerclose::closeDuringAJob()
{
    QFETCH(bool, toMain);
    QFETCH(MsgAnswer, answer);
    QPointer<MDIMain> m = loadedMain();
    QVERIFY(m);
    QStringList log;
    m->showChild(new Recorder(QStringLiteral("child"), &log));
    WindowManager wm;
    std::atomic<int> steps = 0;
    int stepsAtQuestion = -1;
    // The question is the program's own message box on the X server, answered by its button
    // as the user would; every box is noted, and any after the first answered "Όχι".
    setUi(nullptr);
    const struct Scripted
    {
        ScriptedUi &ui;
        ~Scripted() { setUi(&ui); }
    } scriptedAgain{m_home->ui()};
    QStringList asked;
    QTimer boxes;
    boxes.setInterval(10);
    connect(&boxes, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        asked << box->text();
        log << QStringLiteral("asked");
        stepsAtQuestion = steps;
        const QString caption = asked.size() == 1 && answer == MsgAnswer::Yes
                                    ? QStringLiteral("Ναι")
                                    : QStringLiteral("Όχι");
        for (QAbstractButton *b : box->buttons())
            if (b->text() == caption) {
                b->click();
                return;
            }
        box->reject();
    });
    boxes.start();
    QElapsedTimer sent;
    Support::onceReady(
        m, [] { return progressWindow() != nullptr; },
        [&] {
            wm.close(toMain ? static_cast<QWidget *>(m) : progressWindow());
            sent.start();
        });
    // After "Όχι" the job goes on: the test stops it once it has taken more steps. A close
    // that reached nobody leaves the job to the test too: at once when the program has read
    // the request to the main window and shows no question, after a while for the progress
    // window's.
    Support::onceReady(
        m,
        [&] {
            if (!wm.settled())
                return false;
            if (stepsAtQuestion < 0)
                return !qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) &&
                       (toMain || sent.hasExpired(30000));
            return answer == MsgAnswer::No && steps > stepsAtQuestion + 5;
        },
        [&] {
            if (stepsAtQuestion < 0)
                log << QStringLiteral("stopped by the test");
            OffThread::stopJob();
        });
    const bool done =
        OffThread::withProgress({QStringLiteral("Εργασία..."), true, {}}, [&](OffThread::Job &job) {
            while (!job.stopAsked()) {
                ++steps;
                QThread::msleep(10);
            }
            // What a stopped job undoes takes a moment; the program must wait for it.
            QThread::msleep(200);
            job.toWindow([&] { log << QStringLiteral("job ended"); });
        });
    QVERIFY(!done);
    QTRY_VERIFY_WITH_TIMEOUT(wm.settled(), 30000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!toMain) {
        QCOMPARE(asked, QStringList());
        QCOMPARE(log, QStringList{QStringLiteral("job ended")});
        QVERIFY(m && m->isVisible());
        return;
    }
    QCOMPARE(asked, QStringList{JobQuestion});
    if (answer == MsgAnswer::No) {
        QVERIFY(steps > stepsAtQuestion + 5);
        QCOMPARE(log, (QStringList{QStringLiteral("asked"), QStringLiteral("job ended")}));
        QVERIFY(m && m->isVisible());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m, 30000);
    // No window is left on the screen: the program ends, as it does when its last one closes.
    for (const QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(log, (QStringList{QStringLiteral("asked"), QStringLiteral("job ended"),
                               QStringLiteral("child closed")}));
}

// With no job, the request reaches the window as Qt hands it, once: the usual question.
void tst_windowmanagerclose::closeWithoutAJobAsksAsEver()
{
    QPointer<MDIMain> m = loadedMain();
    QVERIFY(m);
    WindowManager wm;
    m_home->ui().pushAnswer(MsgAnswer::No);
    wm.close(m);
    QTRY_VERIFY_WITH_TIMEOUT(wm.settled(), 30000);
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Είστε σίγουρος για έξοδο απο το πρόγραμμα; ")});
    QVERIFY(m->isVisible());
}

// Under an ordinary modal window the request is dropped, as Qt drops it: nothing is asked and
// the program stays open.
void tst_windowmanagerclose::aMessageBoxStillBlocksTheClose()
{
    QPointer<MDIMain> m = loadedMain();
    QVERIFY(m);
    WindowManager wm;
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QTRY_COMPARE(QGuiApplication::modalWindow(), box.windowHandle());
    wm.close(m);
    QTRY_VERIFY_WITH_TIMEOUT(wm.settled(), 30000);
    QCOMPARE(m_home->ui().messageTexts(), QStringList());
    QVERIFY(m->isVisible());
}

int main(int argc, char **argv)
{
    // Qt on X11 as on a desktop, on a server of the test's own; the session bus is one that
    // is not there, so that Qt neither waits for nor starts one.
    const XServer server;
    if (server.display().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start (scripts/install-packages)\n");
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kordalin-test-bus");
    QApplication app(argc, argv);
    tst_windowmanagerclose test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmanagerclose.moc"
