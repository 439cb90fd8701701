/*
 * Times three reads of the appointments through the program's own code, each against a
 * hand-written statement of the same rows stepped in raw sqlite3 on the same handle. Each figure
 * is the best of five runs. The week is taken from the day given as an argument, or else from
 * about two weeks before the latest stored Day. Each line prints the program's ms, the raw ms and
 * the row count. The week read is flagged above 100 ms and the minute check above 5 ms; the report
 * is never flagged.
 */
#include "../common/BenchFolder.h"
#include "../common/StartAsProgram.h"
#include "calendar/DatesListStore.h"
#include "calendar/DatesReport.h"
#include "data/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Milliseconds of the best of five runs.
template<typename F> double best(F &&run)
{
    // Starts far above any real timing, so the first run always replaces it.
    double fastest = 1e12;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        // nsecsElapsed gives ms with a fraction: 2,340,000 ns becomes 2.34 ms. elapsed() would
        // round that down to 2 ms.
        fastest = std::min(fastest, double(t.nsecsElapsed()) / 1e6);
    }
    return fastest;
}

// The rows of a statement stepped through in raw sqlite3, every column read as text.
int raw(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    // -1 on a statement that fails to prepare. The callers discard the count, so that run only
    // times the failed prepare.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Each column is converted to text, so the raw side pays for reading the values and not
        // just for stepping.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            (void)sqlite3_column_text(stmt, c);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTextStream out(stdout);
    int exitCode = 0;
    // A null handle means the arguments did not open a folder; exitCode has been set by the
    // helper.
    sqlite3 *handle = openBenchArgs(
        app.arguments(), "kordalin_bench_dates <data folder> [yyyy-mm-dd]", out, exitCode);
    if (!handle)
        return exitCode;
    const QSqlDatabase db = Database::main();
    QSqlQuery count(db);
    (void)count.exec(QStringLiteral("SELECT count(*), max(Day) FROM Dates"));
    count.next();
    const qint64 total = count.value(0).toLongLong();
    // A day among the appointments: the one given, else the middle of the last stored month.
    QDate day =
        argc > 2 ? QDate::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate)
                 : QDate::fromString(count.value(1).toString().left(10), Qt::ISODate).addDays(-15);
    out << "appointments " << total << ", week from " << day.toString(Qt::ISODate) << "\n";

    qsizetype weekRows = 0;
    // weekRows ends as -1 when the read fails, and the line shows that as the row count.
    const double week = best([&] {
        const auto rows = DatesListStore::inPeriod(db, day, day.addDays(7));
        weekRows = rows.ok() ? rows.value->size() : -1;
    });
    // The raw twin is written by hand to match the store's read, ordered by Day, Start, End and
    // aa. Its exclusive upper bound is eight days after the chosen day, while the store is called
    // with day.addDays(7).
    const QByteArray weekSql =
        QStringLiteral("SELECT * FROM Dates WHERE Day >= '%1' AND Day < '%2' ORDER BY Day, Start, "
                       "\"End\", aa")
            .arg(day.toString(Qt::ISODate), day.addDays(8).toString(Qt::ISODate))
            .toUtf8();
    const double weekRaw = best([&] { (void)raw(handle, weekSql.constData()); });

    // The reminder check is timed for the minute 10:30 of the chosen day, over the one minute
    // before it, for the user Admin. Its raw twin matches the first five characters of Remind
    // against '10:30' on that day only.
    const QDateTime minute(day, QTime(10, 30));
    qsizetype dueRows = 0;
    const double check = best([&] {
        const auto rows =
            DatesListStore::remindersDue(db, QStringLiteral("Admin"), minute.addSecs(-60), minute);
        dueRows = rows.ok() ? rows.value->size() : -1;
    });
    const QByteArray checkSql =
        QStringLiteral("SELECT * FROM Dates WHERE Day >= '%1' AND Day < '%2' AND substr(Remind, "
                       "1, 5) = '10:30' AND \"User\" = 'Admin' ORDER BY Start, \"End\"")
            .arg(day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate))
            .toUtf8();
    const double checkRaw = best([&] { (void)raw(handle, checkSql.constData()); });

    qsizetype reportRows = 0;
    // This figure includes DatesReport::report as well as the read, while its raw twin only runs
    // the select. reportRows stays 0 when the read fails.
    const double report = best([&] {
        const auto rows =
            DatesListStore::inPeriod(db, day, day.addDays(7), QStringLiteral("Admin"));
        if (rows.ok())
            reportRows = DatesReport::report(*rows.value, QStringLiteral("Admin")).records.size();
    });
    const QByteArray reportSql =
        QStringLiteral(
            "SELECT * FROM Dates WHERE Day >= '%1' AND Day < '%2' AND \"User\" = 'Admin' "
            "ORDER BY Day, Start, \"End\", aa")
            .arg(day.toString(Qt::ISODate), day.addDays(8).toString(Qt::ISODate))
            .toUtf8();
    const double reportRaw = best([&] { (void)raw(handle, reportSql.constData()); });

    // A goal of 0 never flags a line. Otherwise the line is flagged only when the best run is
    // strictly over the goal.
    const auto line = [&](const char *what, double ms, double rawMs, qsizetype rows, double goal) {
        out << QString::fromLatin1(what).leftJustified(34) << QString::number(ms, 'f', 2)
            << " ms (raw sqlite3 " << QString::number(rawMs, 'f', 2) << " ms), " << rows << " rows"
            << (goal > 0 && ms > goal ? "  (over the goal)" : "") << "\n";
    };
    line("week, every user", week, weekRaw, weekRows, 100);
    line("minute check", check, checkRaw, dueRows, 5);
    line("report of a week, one user", report, reportRaw, reportRows, 0);
    return 0;
}
