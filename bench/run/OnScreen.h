#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

class QApplication;
namespace Screen {
class Server;
}

// The benchmark as the user sees it: the program on a real X server (Xvfb), input sent through
// XTest and each figure taken when the screen's pixels change. Each scenario runs in a fresh
// process, so the first open of a window after start-up is timed as well as later opens.
namespace OnScreen {

// What the processes said, by figure: milliseconds (memory in MB), in the order taken; under
// the figure's name with FirstInProcess, the first sample of each fresh process.
using Figures = QMap<QString, std::vector<double>>;
inline const QString FirstInProcess = QStringLiteral("@first");

// The parent: runs every scenario wanted (card, floor, search, list, fillclick, journal, due,
// appointments) in fresh processes on the display, `processes` times each; `texts` are the
// search picker's texts, the first the one timed first after start-up. A scenario starts no
// new process once it has run budgetMs (0: no limit).
Figures run(const QString &folder, const Screen::Server &server, const QStringList &texts,
            int processes, int samples, double budgetMs,
            const std::function<bool(const QString &)> &wanted, QTextStream &out);

// Start-up alone (before the parent opens the file): the program itself started `runs` times
// until its main window is painted and until the screen keeps still. With cold, the file is
// evicted from the page cache before each (this process holds no connection then) and its
// residency noted.
void startup(Figures &figures, const QString &folder, const Screen::Server &server, int runs,
             bool cold, QTextStream &out);

// The child: starts as the program on the display and runs one scenario; says each figure on
// standard output as "figure <name> <value>".
int child(QApplication &app, const QStringList &args);

// The table of the figures, each beside the in-process median of the action whose name begins
// with the text given (from inProcess).
void print(const Figures &figures, QTextStream &out,
           const std::function<QString(const QString &)> &inProcess);

} // namespace OnScreen
