/*
 * Measures how fast the today and name-day windows open and fill, and prints milliseconds to
 * standard output. main checks the bench arguments and points the settings at a temporary folder.
 * It then times each window from its opening call to its first paint, and the today window until
 * its dueFilled signal, with the longest gap between event-loop turns meanwhile. Last it times the
 * today window's FillLists and the due-cards query on their own. Each figure is repeated `runs`
 * times and reported as a median, and the window kept open for the last steps must finish its own
 * first fill before FillLists is timed.
 */
#include "../common/BenchFolder.h"
#include "../common/StartAsProgram.h"
#include "calendar/frmNameDay.h"
#include "calendar/frmTodayShow.h"
#include "history/JournalStore.h"
#include "kit/ChildWindow.h"
#include "platform/Settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Milliseconds from the window's load to its first paint, median and range of `runs`.
void time(QTextStream &out, const char *what, int runs, const std::function<QWidget *()> &open)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        QWidget *w = open();
        // repaint() paints at once rather than scheduling a paint, so the time runs to the first
        // paint; processEvents then handles what the opening posted before the clock is read.
        w->repaint();
        QApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        ChildWindow::close(w);
        QApplication::processEvents();
    }
    // Once sorted, the middle element is the median: index 3 of 7 runs, or index 2 of 4, the
    // higher of the two middle values; front and back give the range.
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    // Labels are padded to 22 characters so the columns line up; a median of 150 ms or more gets
    // the goal printed after it.
    out << QString::fromLatin1(what).leftJustified(22) << QString::number(median, 'f', 1)
        << " ms  (" << QString::number(ms.front(), 'f', 1) << " - "
        << QString::number(ms.back(), 'f', 1) << ")" << (median < 150 ? "" : "  (goal 150 ms)")
        << "\n";
    out.flush();
}

// Milliseconds from the today window's load to all its rows shown (its fill ended and the window
// painted), and the longest wait between two turns of the events meanwhile, median of `runs`.
void timeFilled(QTextStream &out, int runs)
{
    std::vector<double> ms, gaps;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t, sinceTick;
        qint64 longest = 0;
        // A zero-interval timer fires once per turn of the event loop; each firing restarts
        // sinceTick and keeps the largest time between turns in `longest`.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceTick.restart()); });
        tick.start(0);
        t.start();
        sinceTick.start();
        bool filled = false;
        frmTodayShow *w = frmTodayShow::bringForward();
        QObject::connect(w, &frmTodayShow::dueFilled, w, [&] { filled = true; });
        // WaitForMoreEvents sleeps until something arrives instead of spinning, and the loop ends
        // only once dueFilled has set `filled`.
        while (!filled)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        w->repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        // The stretch since the last tick counts too, in case the fill ended inside a long one.
        longest = std::max(longest, sinceTick.elapsed());
        gaps.push_back(double(longest));
        tick.stop();
        // Row counts are printed for the first run only, and each list is found by its object
        // name.
        if (i == 0) {
            out << "  rows shown:";
            for (const char *list : {"ListView1", "ListView2", "ListView3"})
                out << " "
                    << w->findChild<QAbstractItemView *>(QString::fromLatin1(list))
                           ->model()
                           ->rowCount();
            out << "\n";
        }
        ChildWindow::close(w);
        // Objects marked for deferred deletion are deleted here rather than on some later turn of
        // the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The closed window's rows are freed a second later on another thread: not during the
        // next run.
        QEventLoop settle;
        // A local loop run for 1.5 s keeps events handled while that release happens.
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(gaps.begin(), gaps.end());
    out << QString::fromLatin1("today, all rows shown").leftJustified(22)
        << QString::number(ms[ms.size() / 2], 'f', 1) << " ms  ("
        << QString::number(ms.front(), 'f', 1) << " - " << QString::number(ms.back(), 'f', 1)
        << "), longest event wait " << QString::number(gaps[gaps.size() / 2], 'f', 0) << " ms ("
        << QString::number(gaps.front(), 'f', 0) << " - " << QString::number(gaps.back(), 'f', 0)
        << ")\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTextStream out(stdout);
    int exitCode = 0;
    // On false the arguments did not suffice, and main ends with the exit code that was set.
    if (!openBenchArgs(app.arguments(), "kordalin_bench_today <data folder> [runs]", out, exitCode))
        return exitCode;
    // The windows store their places and widths: not in the user's own settings.
    QTemporaryDir settings;
    // Both settings files live in the temporary folder, which is removed with it when main
    // returns.
    Settings::setFiles(settings.filePath(QStringLiteral("Kordalin.conf")),
                       settings.filePath(QStringLiteral("system.conf")));
    // The second argument gives the runs, at least one: "0" or text that is no number gives 1, and
    // no argument gives 7.
    const int runs = argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 7;
    time(out, "today window", runs, [] { return frmTodayShow::bringForward(); });
    time(out, "name-day window", runs, [] { return frmNameDay::bringForward(); });
    timeFilled(out, runs);
    // The today window's fill of its three lists.
    frmTodayShow *today = frmTodayShow::bringForward();
    // Its own first fill ends before the fills timed: one asked during it would stop it.
    bool first = false;
    QObject::connect(today, &frmTodayShow::dueFilled, today, [&first] { first = true; });
    while (!first)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Times a member function of the window through a pointer to it, `runs` times, and prints only
    // the median.
    const auto fill = [&](const char *what, void (frmTodayShow::*run)()) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            (today->*run)();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        out << QString::fromLatin1(what).leftJustified(22)
            << QString::number(ms[ms.size() / 2], 'f', 1) << " ms\n";
    };
    fill("  all three lists", &frmTodayShow::FillLists);
    {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            // The due-cards query behind the lists, timed alone with today's date as its end.
            const auto due = JournalStore::dueCards(Database::main(), QDate(2000, 1, 1),
                                                    QDate::currentDate(), true);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        out << QString::fromLatin1("    its statement").leftJustified(22)
            << QString::number(ms[ms.size() / 2], 'f', 1) << " ms\n";
    }
    // Row counts as the last timed fill left them.
    for (const char *list : {"ListView1", "ListView2", "ListView3"})
        out << "  rows in " << list << ": "
            << today->findChild<QAbstractItemView *>(QString::fromLatin1(list))->model()->rowCount()
            << "\n";
    return 0;
}
