#include "OnScreen.h"

#include "../common/RawSide.h"
#include "../common/Trace.h"
#include "../common/Verdict.h"
#include "BenchWindows.h"
#include "NoPrinterUi.h"
#include "Screen.h"
#include "app/Startup.h"
#include "cards/frmAddress.h"
#include "cards/frmFind.h"
#include "data/Database.h"
#include "data/EngineHandle.h"
#include "kit/ChildWindow.h"
#include "kit/PeriodBoxes.h"
#include "platform/DateBox.h"
#include "platform/Settings.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace OnScreen {

namespace {

QProcessEnvironment environmentOn(const Screen::Server &server, const QTemporaryDir &config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString &display = server.display();
    if (!server.bus().isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), server.bus());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Drops the file from the page cache; every connection of this process is closed by then.
void evict(const QString &file)
{
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Spins the events until the watched area has changed and then kept still for `quiet` ms (or,
// when no change need come, kept still from the mark) with no hourglass up and the program's
// own work over (`working`) for as long: the screen's change at the work's end comes after the
// look that finds it over. The time of its latest change from the mark, or -1 when nothing
// changed within `limit` ms.
double untilQuiet(const Screen::Watch &watch, int quiet, int limit,
                  const std::function<void()> &meanwhile = {}, bool changeComes = true,
                  const std::function<bool()> &working = {})
{
    QEventLoop loop;
    QTimer tick;
    double busyAt = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (meanwhile)
            meanwhile();
        const double now = watch.elapsed(), last = watch.last();
        // A list may keep still while rows it does not show arrive: the hourglass, or the
        // window's own sign of its fill, says when the fill is over.
        if (QGuiApplication::overrideCursor() != nullptr || (working && working()))
            busyAt = now;
        if ((last >= 0 || !changeComes) && now - std::max({0.0, last, busyAt}) >= quiet &&
            now >= quiet)
            loop.quit();
        if (now > limit)
            loop.quit();
    });
    tick.start(1);
    loop.exec();
    return watch.last();
}

// Spins the events for ms.
void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

QRect onScreen(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

class Child
{
public:
    Child(const QString &display, const QString &screenFile)
        : watch(screenFile)
        , input(display)
    {
    }
    Screen::Watch watch;
    Screen::Input input;

    void say(const QString &figure, double value)
    {
        QTextStream out(stdout);
        out << "figure " << figure << " " << value << "\n";
        out.flush();
    }
    MDIMain *main() const { return MDIMain::instance(); }

    // The pointer on w at local, then still until the screen under it is.
    void pointAt(const QWidget *w, QPoint local)
    {
        input.move(w->mapToGlobal(local));
        watch.watch(onScreen(main()));
        watch.mark();
        untilQuiet(watch, 60, 1000, {}, false);
    }

    // Clicks the menu and then its item, as the user does; the click on the item is the mark,
    // the area the main window.
    void clickItem(const QString &menuName, const QString &itemName)
    {
        auto *menu = main()->findChild<QMenu *>(menuName);
        QMenuBar *bar = main()->menuBar();
        pointAt(bar, bar->actionGeometry(menu->menuAction()).center());
        input.click();
        QElapsedTimer t;
        t.start();
        while (!menu->isVisible() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QAction *item = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == itemName)
                item = a;
        pointAt(menu, menu->actionGeometry(item).center());
        watch.watch(onScreen(main()));
        click();
    }

    // A click as a hand makes it: the press, held until its look is on screen, then the
    // release, where a click takes effect. The mark is the release.
    void click()
    {
        watch.mark();
        input.press();
        untilQuiet(watch, 30, 150, {}, false);
        watch.mark();
        input.release();
    }

    // Clicks the middle of w; the mark is the release, the area `area`.
    void clickOn(QWidget *w, const QRect &area)
    {
        pointAt(w, w->rect().center());
        watch.watch(area);
        click();
    }

    // A control that takes effect on the press (a tab, a scroll bar's page): pressed at local,
    // until `area` has kept still for `quiet` ms, then released, and still again; the time of
    // the latest change from the press.
    double pressOn(QWidget *w, QPoint local, const QRect &area, int quiet)
    {
        pointAt(w, local);
        watch.watch(area);
        watch.mark();
        input.press();
        const double still = untilQuiet(watch, quiet, 5000);
        input.release();
        pointAt(w, local);
        return still;
    }
};

// The list of a period: the period typed, "Εμφάνιση Λίστας" clicked; until the first rows are
// on screen and until the screen keeps still, and the same statements raw.
void periodList(Child &c, Trace &trace, QWidget *window, const QString &name, const QDate &from,
                const QDate &to)
{
    showPeriod(window, from, to);
    auto *show = window->findChild<QToolButton *>(QStringLiteral("lblClick_0"));
    auto *view = window->findChild<QTreeView *>(QStringLiteral("ListView1"));
    view->model()->rowCount();
    c.pointAt(show, show->rect().center());
    const int before = view->model()->rowCount();
    trace.clear();
    c.watch.watch(onScreen(window));
    c.click();
    double rowsAt = -1;
    // A list that goes empty before its new rows: the blank step.
    bool blank = false;
    const QMetaObject::Connection reset =
        QObject::connect(view->model(), &QAbstractItemModel::modelReset, view, [&] {
            if (view->model()->rowCount() == 0)
                blank = true;
            // New rows in place of the old, however many.
            else if (rowsAt < 0)
                rowsAt = c.watch.elapsed();
        });
    const double all = untilQuiet(c.watch, 300, 20000, [&] {
        if (rowsAt < 0 && view->model()->rowCount() != before)
            rowsAt = c.watch.elapsed();
    });
    QObject::disconnect(reset);
    c.say(name + QStringLiteral(".blank"), blank ? 1 : 0);
    double firstRows = -1;
    for (double t : c.watch.changes())
        if (rowsAt >= 0 && t >= rowsAt && firstRows < 0)
            firstRows = t;
    c.say(name + QStringLiteral(".rows"), firstRows);
    c.say(name + QStringLiteral(".all"), all);
    c.say(name + QStringLiteral(".raw"), rawMs(trace));
}

// The list's own repaint: a page down the list and a page back up, each a click on its scroll
// bar beside the handle, which runs no statement and paints every row the list shows.
void periodFloor(Child &c, QWidget *window, const QString &name)
{
    auto *view = window->findChild<QTreeView *>(QStringLiteral("ListView1"));
    QScrollBar *bar = view->verticalScrollBar();
    if (!bar->isVisible() || bar->maximum() < bar->pageStep())
        return;
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    for (const bool down : {true, false}) {
        opt.sliderPosition = opt.sliderValue = bar->value();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                          QStyle::SC_ScrollBarSlider, bar);
        const QPoint at(bar->width() / 2, down ? handle.bottom() + 4 : handle.top() - 4);
        // Released before the bar repeats its page (half a second).
        c.say(name + QStringLiteral(".floor"), c.pressOn(bar, at, onScreen(window), 100));
    }
}

QString statusField(const QByteArray &status, const char *name)
{
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(name))
            return QString::fromLatin1(line.mid(qsizetype(qstrlen(name))).trimmed());
    return {};
}

// The process's memory as the system counts it, in MB, under memory.<field><suffix>.
void sayMemory(Child &c, const QString &suffix)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    const QByteArray s = status.readAll();
    for (const char *field : {"RssAnon:", "RssFile:", "RssShmem:", "VmRSS:"})
        c.say(QStringLiteral("memory.") + QString::fromLatin1(field).chopped(1) + suffix,
              statusField(s, field).section(QLatin1Char(' '), 0, 0).toDouble() / 1024);
}

// The first change of the screen at or after `at` ms from the mark: when the user sees what the
// program did then; -1 for none.
double seenAt(const Screen::Watch &watch, double at)
{
    if (at < 0)
        return -1;
    for (double t : watch.changes())
        if (t >= at)
            return t;
    return -1;
}

} // namespace

int child(QApplication &app, const QStringList &args)
{
    // args: --screen-child <scenario> <display> <screen file> <samples> [texts...]
    const QString scenario = args.value(2);
    Child c(args.value(3), args.value(4));
    const int samples = std::max(1, args.value(5).toInt());
    if (!c.watch.ok() || !c.input.ok())
        return 3;
    QApplication::setApplicationName(QStringLiteral("Kordalin"));
    // A blinking caret would change the screen on its own.
    QApplication::setCursorFlashTime(0);
    startTheProgram();
    // A message box would wait for a click no one gives: it is noted and answered.
    NoPrinterUi quiet(ui());
    setUi(&quiet);
    if (!MainMod::Main())
        return 1;
    // Everything the actions run, on every connection, for the raw side.
    Trace trace(Database::handleOf(Database::main()));
    // Started: the main window and the start-up windows painted and still.
    c.watch.watch(c.watch.bounds());
    c.watch.mark();
    untilQuiet(c.watch, 500, 20000);
    QRandomGenerator rng(20260315);

    if (scenario == QLatin1String("card")) {
        // The program's first start ever grows the main window to hold the card window; every
        // later start finds the grown size its last close kept.
        const bool firstEver =
            Settings::getInt(QStringLiteral("Settings"), QStringLiteral("MainWidth"), -1) < 0;
        for (int i = 0; i < samples; ++i) {
            c.clickItem(QStringLiteral("mnuAddress"), QStringLiteral("mnuCards"));
            // The card shown (the window's load over) and, a little later, its place in the
            // list read behind it.
            double loadedAt = -1, before = 0;
            const double still = untilQuiet(c.watch, 300, 10000, [&] {
                const frmAddress *w = frmAddress::instance();
                // After the last look that found no card shown: its paint may come first.
                if (loadedAt < 0 && w && w->isVisible() && w->NowCode != 0)
                    loadedAt = before;
                else if (loadedAt < 0)
                    before = c.watch.elapsed();
            });
            const QString key = i > 0       ? QStringLiteral("card.open")
                                : firstEver ? QStringLiteral("card.firstever")
                                            : QStringLiteral("card.first");
            if (i == 0)
                c.main()->saveBounds();
            c.say(key, seenAt(c.watch, loadedAt));
            c.say(key + QStringLiteral(".still"), still);
            if (i + 1 < samples) {
                ChildWindow::close(frmAddress::instance());
                spin(50);
            }
        }
        frmAddress *w = frmAddress::instance();
        const int n = w->rsCards.count();
        // The window's own repaint: a tab switch, a click that runs no statement and paints
        // the page's fields, as next and previous do.
        auto *tabs = w->findChild<QTabBar *>(QStringLiteral("TabStrip1"));
        for (int i = 0; i < samples * 4; ++i) {
            c.say(QStringLiteral("card.floor"),
                  c.pressOn(tabs, tabs->tabRect(i % 2 == 0 ? 1 : 0).center(), onScreen(w), 100));
        }
        for (const auto &[label, name] :
             {std::pair{QStringLiteral("lblClick_3"), QStringLiteral("next")},
              std::pair{QStringLiteral("lblClick_1"), QStringLiteral("previous")}}) {
            auto *l = w->findChild<QLabel *>(label);
            for (int i = 0; i < samples * 4; ++i) {
                w->GoToRec(w->rsCards.codeAt(2 + int(rng.bounded(n - 4))));
                trace.clear();
                c.clickOn(l, onScreen(w));
                c.say(name, untilQuiet(c.watch, 100, 5000));
                c.say(name + QStringLiteral(".raw"), rawMs(trace));
            }
        }
    } else if (scenario == QLatin1String("floor")) {
        c.clickItem(QStringLiteral("mnuDates"), QStringLiteral("mnuCalendar"));
        untilQuiet(c.watch, 300, 10000);
        QWidget *calendar = c.main()->findChild<QWidget *>(QStringLiteral("frmCalend"));
        auto *next = calendar->findChild<QToolButton *>(QStringLiteral("cmdNext"));
        // The month's frame alone: the window's clock ticks beside it every second, and a tick
        // within the wait for stillness was counted as the click's.
        const auto *month = calendar->findChild<QWidget *>(QStringLiteral("Frame1"));
        for (int i = 0; i < samples * 4; ++i) {
            c.clickOn(next, onScreen(month));
            c.say(QStringLiteral("floor"), untilQuiet(c.watch, 100, 5000));
        }
    } else if (scenario == QLatin1String("search")) {
        const QStringList texts = args.mid(6);
        bool first = true;
        for (const QString &text : texts) {
            for (int i = 0; i < samples; ++i) {
                MainMod::gFindText.clear();
                auto *picker = new frmFind;
                picker->show();
                auto *box = picker->findChild<QLineEdit *>(QStringLiteral("Text1_0"));
                box->setText(text);
                box->setFocus();
                picker->activateWindow();
                c.watch.watch(onScreen(picker));
                c.watch.mark();
                untilQuiet(c.watch, 150, 5000);
                // Without a window manager the keys go to the window under the pointer.
                c.pointAt(box, box->rect().center());
                trace.clear();
                c.watch.watch(onScreen(picker));
                c.watch.mark();
                c.input.key(0xff0d); // Return
                untilQuiet(c.watch, 150, 10000);
                const double shown = c.watch.first();
                c.say(first ? QStringLiteral("search.first") : QStringLiteral("search"), shown);
                c.say(QStringLiteral("search.raw"), rawMs(trace));
                c.say(QStringLiteral("search:") + text, shown);
                first = false;
                delete picker;
                spin(20);
            }
        }
    } else if (scenario == QLatin1String("list")) {
        // The memory after start-up, with the list open, and once it has closed again.
        sayMemory(c, QStringLiteral(".start"));
        for (int i = 0; i < samples; ++i) {
            trace.clear();
            c.clickItem(QStringLiteral("mnuAddress"), QStringLiteral("mnuList"));
            QWidget *list = nullptr;
            QTreeView *view = nullptr;
            QLabel *status = nullptr;
            QPushButton *stop = nullptr;
            double rowsAt = -1, endAt = -1, busyAt = 0;
            // The fill's own end: its last row handed over and the status line back, the stop
            // button gone.
            const auto filling = [&] {
                return !status || status->text().contains(QStringLiteral("Παρακαλώ περιμένετε")) ||
                       stop->isVisible();
            };
            untilQuiet(
                c.watch, 300, 60000,
                [&] {
                    if (!view) {
                        for (QWidget *w :
                             c.main()->findChildren<QWidget *>(QStringLiteral("frmList")))
                            if (w->isVisible())
                                list = w;
                        if (!list)
                            return;
                        view = list->findChild<QTreeView *>(QStringLiteral("ListView1"));
                        status = list->findChild<QLabel *>(QStringLiteral("lblShow"));
                        stop = list->findChild<QPushButton *>(QStringLiteral("Command1"));
                    }
                    if (rowsAt < 0 && view->model()->rowCount() > 0)
                        rowsAt = c.watch.elapsed();
                    // The end lies after the last look that found the fill running: its
                    // repaint may come before this look sees it.
                    if (endAt < 0 && (rowsAt < 0 || filling()))
                        busyAt = c.watch.elapsed();
                    else if (endAt < 0)
                        endAt = busyAt;
                },
                true, [&] { return endAt < 0; });
            const QString key = i == 0 ? QStringLiteral("list.first") : QStringLiteral("list");
            c.say(key + QStringLiteral(".rows"), seenAt(c.watch, rowsAt));
            // What the user sees of the end: the status line's change once the fill is over.
            c.say(key + QStringLiteral(".all"), seenAt(c.watch, endAt));
            c.say(key + QStringLiteral(".still"), c.watch.last());
            // The statements of the fill (its rows and its menus) run raw, stepped to their end.
            c.say(key + QStringLiteral(".raw"), rawMs(trace));
            if (i + 1 == samples)
                sayMemory(c, QString());
            ChildWindow::close(list);
            // The rows go on another thread a second after the close.
            spin(1500);
        }
        sayMemory(c, QStringLiteral(".closed"));
    } else if (scenario == QLatin1String("fillclick")) {
        // The contacts list opened, and 100 ms after its first rows (the fill still running) a
        // press on its stop button, until the button shows pressed, or (every other sample) a
        // click on its third row, until the row shows selected.
        for (int i = 0; i < samples * 2; ++i) {
            const bool onRow = i % 2 == 1;
            c.clickItem(QStringLiteral("mnuAddress"), QStringLiteral("mnuList"));
            QWidget *list = nullptr;
            QTreeView *view = nullptr;
            QPushButton *stop = nullptr;
            QElapsedTimer sinceRows;
            bool pressed = false, answered = false;
            QEventLoop loop;
            QTimer tick;
            // All of it in the tick: the fill turns the events inside a loop of its own, so a
            // step after loop.exec() would come only once the fill is over.
            QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
                if (answered)
                    return;
                if (!list) {
                    for (QWidget *w : c.main()->findChildren<QWidget *>(QStringLiteral("frmList")))
                        if (w->isVisible())
                            list = w;
                    if (!list)
                        return;
                    view = list->findChild<QTreeView *>(QStringLiteral("ListView1"));
                    stop = list->findChild<QPushButton *>(QStringLiteral("Command1"));
                    if (!onRow)
                        c.input.move(stop->mapToGlobal(stop->rect().center()));
                }
                if (!sinceRows.isValid() && view->model()->rowCount() > 0)
                    sinceRows.start();
                if (!pressed && sinceRows.isValid() && sinceRows.elapsed() >= 100) {
                    if (!stop->isVisible()) {
                        answered = true;
                        loop.quit();
                        return;
                    }
                    pressed = true;
                    if (onRow) {
                        const QRect row = view->visualRect(view->model()->index(2, 0));
                        c.input.move(view->viewport()->mapToGlobal(row.center()));
                        c.watch.watch({view->viewport()->mapToGlobal(QPoint(0, row.top())),
                                       QSize(view->viewport()->width(), row.height())});
                    } else {
                        c.watch.watch(onScreen(stop));
                    }
                    c.watch.mark();
                    c.input.press();
                }
                if (pressed && (c.watch.first() >= 0 || c.watch.elapsed() > 5000)) {
                    answered = true;
                    c.say(onRow ? QStringLiteral("fillclick.row") : QStringLiteral("fillclick"),
                          c.watch.first());
                    c.input.release();
                    loop.quit();
                }
            });
            tick.start(1);
            loop.exec();
            tick.stop();
            spin(300);
            ChildWindow::close(list);
            spin(1200);
        }
    } else if (scenario == QLatin1String("journal")) {
        c.clickItem(QStringLiteral("mnuAddress"), QString::fromUtf8("MnuΗμερολόγιο"));
        c.say(QStringLiteral("journal.open"), untilQuiet(c.watch, 300, 10000));
        QWidget *journal = c.main()->findChild<QWidget *>(QStringLiteral("frmHmerologio"));
        const QDate latest = dateOf(QStringLiteral("SELECT max(\"ΗΜΕΡΟΜΗΝΙΑ\") FROM History"));
        const QDate from = QDate(latest.year(), latest.month(), 1).addMonths(-1);
        const QDate to = from.addMonths(1).addDays(-1);
        for (int i = 0; i < samples; ++i) {
            periodList(c, trace, journal, QStringLiteral("journal.month"), from, to);
            periodList(c, trace, journal, QStringLiteral("journal.year"),
                       to.addYears(-1).addDays(1), to);
        }
    } else if (scenario == QLatin1String("due")) {
        c.clickItem(QStringLiteral("mnuAddress"), QStringLiteral("mnuLigoun"));
        untilQuiet(c.watch, 300, 10000);
        QWidget *due = c.main()->findChild<QWidget *>(QStringLiteral("frmLigounShow"));
        const QDate from =
            dateOf(QStringLiteral("SELECT max(\"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ\") FROM Cards")).addDays(1);
        for (int i = 0; i < samples; ++i) {
            periodList(c, trace, due, QStringLiteral("due.week"), from, from.addDays(6));
            periodFloor(c, due, QStringLiteral("due.week"));
        }
    } else if (scenario == QLatin1String("appointments")) {
        c.clickItem(QStringLiteral("mnuDates"), QStringLiteral("mnuDatesShow"));
        untilQuiet(c.watch, 300, 10000);
        QWidget *dates = c.main()->findChild<QWidget *>(QStringLiteral("frmDatesShow"));
        const QDate today = QDate::currentDate();
        const QDate from(today.year(), today.month(), 1);
        for (int i = 0; i < samples; ++i) {
            periodList(c, trace, dates, QStringLiteral("appointments.month"), from,
                       from.addMonths(1).addDays(-1));
            periodFloor(c, dates, QStringLiteral("appointments.month"));
        }
    }
    Q_UNUSED(app);
    for (const QString &m : std::as_const(quiet.messages))
        c.say(QStringLiteral("message:") + QString(m).replace(QLatin1Char(' '), QLatin1Char('_')),
              0);
    std::fflush(stdout);
    std::_Exit(0);
}

void startup(Figures &figures, const QString &folder, const Screen::Server &server, int runs,
             bool cold, QTextStream &out)
{
    QTemporaryDir config;
    if (!writeBenchSettings(config.path(), folder))
        return;
    const QString file = Database::findFile(folder, Database::MainFileName);
    const QString screenFile = server.screenFile();
    Screen::Watch watch(screenFile);
    if (!watch.ok()) {
        out << "the screen file " << screenFile << " cannot be read\n";
        return;
    }
    for (int i = 0; i < runs; ++i) {
        if (cold) {
            const Screen::Residency before = Screen::residency(file);
            evict(file);
            const Screen::Residency after = Screen::residency(file);
            figures[QStringLiteral("cold.resident.before")].push_back(before.resident);
            figures[QStringLiteral("cold.resident.after")].push_back(after.resident);
            figures[QStringLiteral("cold.pages")] = {double(after.pages)};
        }
        QProcess p;
        p.setProcessEnvironment(environmentOn(server, config));
        watch.watch(watch.bounds());
        watch.mark();
        p.start(QStringLiteral(KORDALIN_PROGRAM), {});
        untilQuiet(watch, 700, 20000);
        // Every start is a fresh process.
        for (const auto &[key, value] :
             {std::pair{QStringLiteral("startup.painted"), watch.first()},
              std::pair{QStringLiteral("startup.filled"), watch.last()}}) {
            figures[key].push_back(value);
            figures[key + FirstInProcess].push_back(value);
        }
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
        // Until the screen is the bare root again.
        watch.watch(watch.bounds());
        watch.mark();
        untilQuiet(watch, 200, 5000);
    }
}

Figures run(const QString &folder, const Screen::Server &server, const QStringList &texts,
            int processes, int samples, double budgetMs,
            const std::function<bool(const QString &)> &wanted, QTextStream &out)
{
    Figures figures;
    QTemporaryDir config;
    if (!writeBenchSettings(config.path(), folder))
        return figures;
    const QStringList scenarios{QStringLiteral("card"),      QStringLiteral("floor"),
                                QStringLiteral("search"),    QStringLiteral("list"),
                                QStringLiteral("fillclick"), QStringLiteral("journal"),
                                QStringLiteral("due"),       QStringLiteral("appointments")};
    for (const QString &scenario : scenarios) {
        if (!wanted(scenario))
            continue;
        QElapsedTimer spent;
        spent.start();
        for (int i = 0; i < processes && (i == 0 || budgetMs <= 0 || spent.elapsed() < budgetMs);
             ++i) {
            QProcess p;
            p.setProcessEnvironment(environmentOn(server, config));
            QStringList args{QStringLiteral("--screen-child"), scenario, server.display(),
                             server.screenFile(), QString::number(samples)};
            if (scenario == QLatin1String("search"))
                args << texts;
            p.start(QCoreApplication::applicationFilePath(), args);
            p.waitForFinished(300000);
            const QByteArray said = p.readAllStandardOutput();
            // Each figure's first sample in this fresh process is kept apart as well: the
            // verdict judges it.
            QSet<QString> seen;
            for (const QByteArray &line : said.split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() != 3 || parts.at(0) != "figure")
                    continue;
                const QString key = QString::fromUtf8(parts.at(1));
                const double value = parts.at(2).toDouble();
                figures[key].push_back(value);
                if (!seen.contains(key)) {
                    seen.insert(key);
                    figures[key + FirstInProcess].push_back(value);
                }
            }
            if (p.exitCode() != 0)
                out << "the " << scenario << " scenario ended with " << p.exitCode() << ": "
                    << p.readAllStandardError().right(400) << "\n";
        }
    }
    return figures;
}

} // namespace OnScreen

namespace OnScreen {

namespace {

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString ms(double v)
{
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 1);
}

QString spread(const std::vector<double> &v)
{
    if (v.empty())
        return QStringLiteral("-");
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("%1–%2").arg(ms(*lo), ms(*hi));
}

} // namespace

void print(const Figures &f, QTextStream &out,
           const std::function<QString(const QString &)> &inProcess)
{
    const auto get = [&f](const QString &k) { return f.value(k); };
    out << "\nOn screen (Xvfb, XTest input, the screen compared every 0.5 ms); each figure judged "
           "on its first sample in a fresh process and on the 90th percentile of its samples:\n\n"
        << "| what the user waits for | goal | first ms | p90 ms | median ms | min–max ms | "
           "samples | × raw first / p90 | in-process median ms | met |\n"
           "|---|---|---|---|---|---|---|---|---|---|\n";
    struct Line
    {
        QString key, what, goal;
        Verdict::Goal verdict;
        QString inProcessAction;
    };
    // One repaint of the window: a click in it that runs no statement and paints what the
    // action paints, until the screen keeps still (`<key>.floor`), as in-process the window's
    // own repaint.
    const auto repaintOf = [&](const QString &key) {
        return Verdict::Goal{.repaint = get(key + QStringLiteral(".floor")),
                             .firstRepaints = get(key + QStringLiteral(".floor") + FirstInProcess)};
    };
    const auto overRaw = [&](const QString &key) {
        return QStringLiteral("≤ raw + one repaint of the window (%1 ms)")
            .arg(ms(medianOf(get(key + QStringLiteral(".floor")))));
    };
    const QList<Line> lines{
        {QStringLiteral("startup.painted"),
         QStringLiteral("start-up of the program, until the main window is painted"),
         QStringLiteral("< 150 ms"),
         {.limit = 150},
         QStringLiteral("start-up, main window painted")},
        {QStringLiteral("startup.filled"),
         QStringLiteral("start-up, until the start-up windows are filled and still"),
         {},
         {},
         QStringLiteral("start-up, today and name-day windows filled")},
        {QStringLiteral("card.firstever"),
         QStringLiteral("card window, first open after the program's first start ever"),
         QStringLiteral("< 100 ms"),
         {.limit = 100},
         QStringLiteral("card window opens")},
        {QStringLiteral("card.first"),
         QStringLiteral("card window, first open after start-up (menu item clicked)"),
         QStringLiteral("< 100 ms"),
         {.limit = 100},
         QStringLiteral("card window opens")},
        {QStringLiteral("card.open"),
         QStringLiteral("card window, later opens"),
         QStringLiteral("< 100 ms"),
         {.limit = 100},
         QStringLiteral("card window opens")},
        {QStringLiteral("floor"),
         QStringLiteral("floor: the calendar's next month (a small click that runs no "
                        "statement)"),
         {},
         {},
         {}},
        {QStringLiteral("card.floor"),
         QStringLiteral("the card window's repaint: a tab switch (runs no statement)"),
         {},
         {},
         {}},
        {QStringLiteral("next"), QStringLiteral("next, click until the card is on screen"),
         overRaw(QStringLiteral("card")), repaintOf(QStringLiteral("card")),
         QStringLiteral("next (")},
        {QStringLiteral("previous"), QStringLiteral("previous, click until the card is on screen"),
         overRaw(QStringLiteral("card")), repaintOf(QStringLiteral("card")),
         QStringLiteral("previous (")},
        {QStringLiteral("search.first"),
         QStringLiteral("search picker, first search after start-up (the commonest text)"),
         QStringLiteral("< 50 ms"),
         {.limit = 50},
         {}},
        {QStringLiteral("search:"),
         QStringLiteral("search picker, Enter until the first screen shows: each text's first "
                        "search, and every search"),
         QStringLiteral("< 50 ms"),
         {.limit = 50},
         QStringLiteral("search picker, first screen")},
        {QStringLiteral("list.first.rows"),
         QStringLiteral("contacts list, first open after start-up, first rows on screen"),
         QStringLiteral("< 200 ms"),
         {.limit = 200},
         {}},
        {QStringLiteral("list.first.all"),
         QStringLiteral("contacts list, first open after start-up, the fill's end on screen "
                        "(last row in, status line back)"),
         QStringLiteral("≤ 1.5× raw"),
         {.ratio = 1.5},
         {}},
        {QStringLiteral("list.rows"),
         QStringLiteral("contacts list, later opens, first rows"),
         QStringLiteral("< 200 ms"),
         {.limit = 200},
         QStringLiteral("contacts list, opened, first rows")},
        {QStringLiteral("list.all"),
         QStringLiteral("contacts list, later opens, the fill's end on screen"),
         QStringLiteral("≤ 1.5× raw"),
         {.ratio = 1.5},
         QStringLiteral("contacts list, opened, all rows")},
        {QStringLiteral("fillclick"),
         QStringLiteral("a click during the contacts list's fill, until the button shows it"),
         QStringLiteral("< 50 ms every click"),
         {.limit = 50, .every = true},
         QStringLiteral("contacts list, stop button")},
        {QStringLiteral("fillclick.row"),
         QStringLiteral("a click on a row during the contacts list's fill, until it shows "
                        "selected"),
         QStringLiteral("< 50 ms every click"),
         {.limit = 50, .every = true},
         {}},
        {QStringLiteral("journal.month.rows"),
         QStringLiteral("journal, a month, first rows"),
         QStringLiteral("< 200 ms"),
         {.limit = 200},
         QStringLiteral("journal, one month|first rows")},
        {QStringLiteral("journal.month.all"),
         QStringLiteral("journal, a month, all rows and totals in"),
         QStringLiteral("< 200 ms"),
         {.limit = 200},
         QStringLiteral("journal, one month|all rows")},
        {QStringLiteral("journal.year.all"),
         QStringLiteral("journal, a year, all rows and totals in"),
         QStringLiteral("≤ 2× raw"),
         {.ratio = 2},
         QStringLiteral("journal, one year|all rows")},
        {QStringLiteral("due.week.floor"),
         QStringLiteral("the due list's repaint: a page down or up (runs no statement)"),
         {},
         {},
         {}},
        {QStringLiteral("due.week.all"), QStringLiteral("cards falling due, a week, all rows in"),
         overRaw(QStringLiteral("due.week")), repaintOf(QStringLiteral("due.week")),
         QStringLiteral("cards falling due|all rows")},
        {QStringLiteral("appointments.month.floor"),
         QStringLiteral("the appointment list's repaint: a page down or up (runs no statement)"),
         {},
         {},
         {}},
        {QStringLiteral("appointments.month.all"),
         QStringLiteral("appointment list, a month, all rows in"),
         overRaw(QStringLiteral("appointments.month")),
         repaintOf(QStringLiteral("appointments.month")),
         QStringLiteral("appointments, month|all rows")},
    };
    for (const Line &l : lines) {
        Verdict::Samples samples;
        if (l.key.endsWith(QLatin1Char(':'))) {
            // A figure of each text: the first search of every text, and every search.
            for (auto it = f.cbegin(); it != f.cend(); ++it) {
                if (!it.key().startsWith(l.key))
                    continue;
                auto &into = it.key().endsWith(FirstInProcess) ? samples.firsts : samples.all;
                into.insert(into.end(), it.value().begin(), it.value().end());
            }
        } else {
            samples.all = get(l.key);
            samples.firsts = get(l.key + FirstInProcess);
            const QString rawKey =
                l.key.endsWith(QStringLiteral(".all"))
                    ? l.key.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".raw")
                : l.key == QLatin1String("next") || l.key == QLatin1String("previous")
                    ? l.key + QStringLiteral(".raw")
                    : QString();
            if (!rawKey.isEmpty()) {
                samples.raw = get(rawKey);
                samples.firstsRaw = get(rawKey + FirstInProcess);
            }
        }
        if (samples.all.empty())
            continue;
        const Verdict::Judged j = Verdict::judge(samples, l.verdict);
        QString what = l.what;
        if (!samples.raw.empty())
            what += QStringLiteral(" (raw median %1 ms)").arg(ms(medianOf(samples.raw)));
        out << "| " << what << " | " << (l.goal.isEmpty() ? QStringLiteral("-") : l.goal) << " | "
            << ms(j.first) << " | " << ms(j.p90) << " | " << ms(medianOf(samples.all)) << " | "
            << spread(samples.all) << " | " << samples.all.size() << " | "
            << (samples.raw.empty() ? QStringLiteral("-")
                                    : Verdict::times(j.firstRatio) + QStringLiteral(" / ") +
                                          Verdict::times(j.p90Ratio))
            << " | "
            << (l.inProcessAction.isEmpty() ? QStringLiteral("-") : inProcess(l.inProcessAction))
            << " | " << Verdict::met(j, l.verdict) << " |\n";
    }
    const auto mb = [&](const char *k) { return medianOf(get(QString::fromLatin1(k))); };
    if (!get(QStringLiteral("memory.RssAnon.start")).empty())
        out << "\nRssAnon after start-up " << ms(mb("memory.RssAnon.start"))
            << " MB, with the contacts list open " << ms(mb("memory.RssAnon"))
            << " MB (goal < 100), after the last of its opens closed "
            << ms(mb("memory.RssAnon.closed")) << " MB.";
    for (const char *period : {"journal.month", "journal.year", "due.week", "appointments.month"}) {
        const std::vector<double> blank =
            get(QString::fromLatin1(period) + QStringLiteral(".blank"));
        if (!blank.empty())
            out << "\n"
                << period << ": the list went empty before its new rows in "
                << std::count(blank.begin(), blank.end(), 1.0) << " of " << blank.size()
                << " refills.";
    }
    if (!get(QStringLiteral("memory.RssAnon")).empty())
        out << "\nMemory with the contacts list open: RssAnon " << ms(mb("memory.RssAnon"))
            << " MB; the RSS top shows (VmRSS) " << ms(mb("memory.VmRSS")) << " MB = RssAnon + "
            << "RssFile " << ms(mb("memory.RssFile")) << " MB (libraries and the data file's "
            << "map) + RssShmem " << ms(mb("memory.RssShmem")) << " MB.\n";
    if (!get(QStringLiteral("cold.pages")).empty())
        out << "Cold start-up: the data file's pages in memory before eviction "
            << ms(medianOf(get(QStringLiteral("cold.resident.before")))) << ", after "
            << ms(medianOf(get(QStringLiteral("cold.resident.after")))) << " of "
            << ms(get(QStringLiteral("cold.pages")).front()) << " (mincore).\n";
    QStringList slow;
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        if (it.key().startsWith(QStringLiteral("search:")) && it.key().endsWith(FirstInProcess))
            for (const double v : it.value())
                if (v >= 50)
                    slow << QStringLiteral("\"%1\" %2 ms")
                                .arg(it.key().mid(7).chopped(FirstInProcess.size()), ms(v));
    if (!slow.isEmpty())
        out << "First searches of a text at 50 ms or more: " << slow.join(QStringLiteral(", "))
            << "\n";
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        if (it.key().startsWith(QStringLiteral("message:")))
            out << "The program said (" << it.value().size() << "×): " << it.key().mid(8) << "\n";
}

} // namespace OnScreen
