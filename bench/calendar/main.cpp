/*
 * Times the calendar window and prints a Markdown table of the results, against the data folder
 * given on the command line. It counts the Dates table and picks its ten busiest days. It then
 * opens the users file and sets the session to "Admin" before the window is shown. Each sample
 * shows one day or steps one month, and its program time is taken with the repaint. The statements
 * each day view ran are caught by a Trace and replayed on the raw handle for the raw column. Last
 * come the query plans of the day statements.
 */
#include "../common/BenchFolder.h"
#include "../common/Median.h"
#include "../common/StartAsProgram.h"
#include "../common/Trace.h"
#include "calendar/frmCalend.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// A fixed seed makes the random days the same on every run over the same folder.
constexpr quint32 kSeed = 20260315;

// One table row: the median of the program timings, their range, the raw text as given, and "yes"
// only when the median is strictly below the goal. For example, {12, 40, 20} with goal 30 gives
// median 20, range 12–40 and "yes".
QString row(const QString &what, const std::vector<double> &v, const QString &raw, double goal)
{
    // v is never empty here, since every list gets runs (at least 1) samples.
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const double m = median(v);
    return QStringLiteral("| %1 | < %2 ms | %3 ms (%4–%5) | %6 | %7 |\n")
        .arg(what)
        .arg(goal, 0, 'f', 0)
        .arg(m, 0, 'f', 2)
        .arg(*lo, 0, 'f', 2)
        .arg(*hi, 0, 'f', 2)
        .arg(raw, m < goal ? QStringLiteral("yes") : QStringLiteral("no"));
}

// The rows of a statement, each as its columns' texts.
std::vector<QStringList> rows(sqlite3 *db, const char *sql)
{
    // A statement that fails to prepare yields no rows, which main reports as an empty folder.
    std::vector<QStringList> out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return out;
    // An empty Dates table still gives one totals row (count 0, NULL min and max). It is the empty
    // busiest list that catches that case.
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList texts;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            texts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        out.push_back(texts);
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTextStream out(stdout);
    // The environment is changed before the window exists, so its settings land in a directory
    // that is removed on exit.
    QTemporaryDir home; // the window's settings go to a throw-away home
    qputenv("HOME", home.path().toUtf8());
    const QStringList args = app.arguments();
    int exitCode = 0;
    sqlite3 *db =
        openBenchArgs(args, "kordalin_bench_calendar <data folder> [--runs N]", out, exitCode);
    if (!db)
        return exitCode;
    int runs = 50;
    // A non-numeric count reads as 0 and is raised to 1, so "--runs abc" takes one sample.
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());

    const auto totals = rows(db, "SELECT count(*), count(DISTINCT \"User\"), min(Day), max(Day) "
                                 "FROM Dates");
    const auto busiest =
        rows(db, "SELECT Day, count(*) FROM Dates GROUP BY Day ORDER BY 2 DESC LIMIT 10");
    if (totals.empty() || busiest.empty()) {
        out << "the folder holds no appointments\n";
        return 1;
    }
    // Days are ISO text. The first and last day bound the random days.
    const QDate first = QDate::fromString(totals.front().at(2), Qt::ISODate);
    const QDate last = QDate::fromString(totals.front().at(3), Qt::ISODate);

    // With user log-in as "Admin", so both the user's own days and every user's are timed.
    QString error;
    if (!Database::openUsers(Database::findFile(args.at(1), Database::UsersFileName), &error)) {
        out << "cannot open the users file: " << error << "\n";
        return 1;
    }
    // These session globals must be set before frmCalend::Show, so the window opens as "Admin" in
    // group 1.
    MainMod::gUsersOn = true;
    MainMod::gUserName = QStringLiteral("Admin");
    MainMod::gUserGroup = 1;
    auto *w = frmCalend::Show();
    auto *users = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
    w->show();
    // The first show and paint are run here so that they fall outside the first sample.
    QCoreApplication::processEvents();
    Trace trace(db);
    QRandomGenerator rnd(kSeed);
    // Delivers posted events left by the previous sample, so that their work isn't counted in the
    // next one.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };

    // A day: the statement run and the window repainted.
    const auto timeDays = [&](const std::vector<QDate> &days, std::vector<double> &program,
                              std::vector<double> &raw, std::string &statement) {
        for (const QDate &d : days) {
            settle();
            // The trace is cleared after settling, so it holds only the statements of this
            // ShowDay.
            trace.clear();
            QElapsedTimer t;
            t.start();
            w->ShowDay(d);
            w->repaint();
            program.push_back(t.nsecsElapsed() / 1e6);
            const std::vector<std::string> ran = trace.statements();
            t.restart();
            replay(db, ran);
            raw.push_back(t.nsecsElapsed() / 1e6);
            // statement keeps the first statement of the last day that ran any.
            if (!ran.empty())
                statement = ran.front();
        }
    };
    std::vector<QDate> busyDays, randomDays;
    for (int i = 0; i < runs; ++i) {
        // Cycles through the busiest list. With ten busy days and 50 runs, each day is shown five
        // times. With fewer listed days, the modulo wraps sooner.
        busyDays.push_back(
            QDate::fromString(busiest[size_t(i) % busiest.size()].at(0), Qt::ISODate));
        // bounded(span + 1) includes both ends. From Jan 1 to Jan 31, daysTo is 30 and bounded(31)
        // gives offsets 0–30.
        randomDays.push_back(first.addDays(rnd.bounded(int(first.daysTo(last)) + 1)));
    }
    std::vector<double> busyProgram, busyRaw, randomProgram, randomRaw, adminProgram, adminRaw,
        monthProgram;
    std::string statement, adminStatement;
    // The "Admin" pass runs with the user picker as it opened. Only then is the picker set to its
    // first entry for the other passes.
    timeDays(randomDays, adminProgram, adminRaw, adminStatement);
    users->setCurrentIndex(0);
    timeDays(busyDays, busyProgram, busyRaw, statement);
    timeDays(randomDays, randomProgram, randomRaw, statement);
    // Each click advances one more month from wherever the last ShowDay left the window. No
    // statement is traced for these samples.
    for (int i = 0; i < runs; ++i) {
        settle();
        QElapsedTimer t;
        t.start();
        w->cmdNext_Click();
        w->repaint();
        monthProgram.push_back(t.nsecsElapsed() / 1e6);
    }

    // The plan of a statement, as the connection runs it.
    const auto plan = [db](const std::string &sql) {
        QString text;
        for (const QStringList &step : rows(db, ("EXPLAIN QUERY PLAN " + sql).c_str()))
            text += QStringLiteral("    %1\n").arg(step.value(3));
        return text;
    };

    out << totals.front().at(0) << " appointments, " << totals.front().at(1)
        << " user names (the empty one counted), " << totals.front().at(2) << " to "
        << totals.front().at(3) << "; the busiest day " << busiest.front().at(0) << " has "
        << busiest.front().at(1) << "; " << runs << " samples an action, seed " << kSeed << "\n\n";
    out << "| action | goal | median (min–max) | raw median | met |\n|---|---|---|---|---|\n";
    out << row(QStringLiteral("day of \"Admin\", at random"), adminProgram,
               QStringLiteral("%1 ms").arg(median(adminRaw), 0, 'f', 2), 30);
    out << row(QStringLiteral("day, the 10 busiest"), busyProgram,
               QStringLiteral("%1 ms").arg(median(busyRaw), 0, 'f', 2), 30);
    out << row(QStringLiteral("day, at random"), randomProgram,
               QStringLiteral("%1 ms").arg(median(randomRaw), 0, 'f', 2), 30);
    out << row(QStringLiteral("month drawn"), monthProgram, QStringLiteral("no statement"), 30);
    // The "Admin" pass's statement is printed first, then the one left by the random-day pass,
    // which ran last.
    for (const std::string &sql : {adminStatement, statement})
        out << "\n" << QString::fromStdString(sql) << "\n" << plan(sql);
    return 0;
}
