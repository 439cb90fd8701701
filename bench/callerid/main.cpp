// kordalin_bench_calls <data folder> [--runs N]: what a user waits for when a call comes in,
// and for the call log of a day, on a generated data folder (see kordalin_generate).

#include "../common/BenchFolder.h"
#include "../common/Median.h"
#include "../common/StartAsProgram.h"
#include "../common/Trace.h"
#include "callerid/CallsStore.h"
#include "callerid/IncomingCall.h"
#include "callerid/frmCalls.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/Store.h"
#include "platform/DateBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr quint32 kSeed = 20260315;

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs a statement raw to its last row.
double rawMs(sqlite3 *db, const std::string &sql)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Read the row as the program does.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sqlite3_column_blob(stmt, c);
    }
    sqlite3_finalize(stmt);
    return msSince(t);
}

std::string quotedLiteral(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return (QLatin1Char('\'') + s + QLatin1Char('\'')).toStdString();
}

void row(const char *what, const std::vector<double> &v, const char *goal)
{
    std::printf("%-44s %10.3f %10.3f %10.3f   %s\n", what, median(v),
                v.empty() ? 0 : *std::min_element(v.begin(), v.end()),
                v.empty() ? 0 : *std::max_element(v.begin(), v.end()), goal);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTemporaryDir home; // the settings go to a throw-away home
    qputenv("HOME", home.path().toUtf8());
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    int exitCode = 0;
    sqlite3 *raw =
        openBenchArgs(args, "kordalin_bench_calls <data folder> [--runs N]", out, exitCode);
    if (!raw)
        return exitCode;
    int runs = 30;
    if (const auto i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    QSqlDatabase db = Database::main();

    // Numbers of random cards, each from one of its five telephones in turn; every other one
    // of a card with a photo, so the windows show both kinds.
    QRandomGenerator rng(kSeed);
    QList<qint64> withPhoto;
    {
        QSqlQuery p(db);
        p.exec(QStringLiteral("SELECT code FROM Cards WHERE length(photo) > 0"));
        while (p.next())
            withPhoto << p.value(0).toLongLong();
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT max(code), (SELECT max(aa) FROM Calls) FROM Cards"));
    q.next();
    const qint64 maxCode = q.value(0).toLongLong();
    const qint64 lastCall = q.value(1).toLongLong();
    QStringList numbers;
    const QStringList phones = Cards::phoneColumns();
    for (int tries = 0; numbers.size() < runs && tries < runs * 50; ++tries) {
        const QString column = phones.at(tries % phones.size());
        QSqlQuery p(db);
        p.prepare(
            QStringLiteral("SELECT %1 FROM Cards WHERE code = ?").arg(Database::quoted(column)));
        const bool photo = numbers.size() % 2 == 1 && !withPhoto.isEmpty();
        p.addBindValue(photo ? withPhoto.at(rng.bounded(int(withPhoto.size())))
                             : qint64(rng.bounded(quint64(maxCode))) + 1);
        if (p.exec() && p.next() && !p.value(0).toString().isEmpty())
            numbers << p.value(0).toString();
    }
    if (numbers.isEmpty()) {
        out << "no card with a telephone in " << args.at(1) << "\n";
        return 1;
    }

    std::vector<double> window, lookup, sameRaw, plainRaw, qtFloor, dayLog;
    int photos = 0;
    Trace trace(raw);
    for (const QString &n : numbers) {
        // From the number to the call's window shown with its caller.
        QElapsedTimer t;
        t.start();
        IncomingCall::PblFindNumber(n);
        frmCalls *w = IncomingCall::callWindow(IncomingCall::callCount());
        QCoreApplication::processEvents();
        window.push_back(msSince(t));
        if (!w || w->CodeRun() == 0)
            out << "not found: " << n << "\n";
        else if (!w->findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull())
            ++photos;
        if (w)
            w->close();
        QCoreApplication::processEvents();

        // Both sides warm: the window's work above leaves the processor's caches cold for
        // whichever runs first.
        (void)CallsStore::findCaller(db, n);
        trace.clear();
        t.restart();
        const auto found = CallsStore::findCaller(db, n);
        lookup.push_back(msSince(t));
        if (!found.value)
            out << "look-up found nothing: " << n << "\n";
        if (!trace.statements().empty())
            sameRaw.push_back(rawMs(raw, trace.statements().front()));
        std::string plain =
            "SELECT \"επωνυμο\", \"ονομα\", \"code\", \"photo\" FROM \"Cards\" WHERE ";
        for (qsizetype i = 0; i < phones.size(); ++i)
            plain +=
                (i ? " OR \"" : "\"") + phones.at(i).toStdString() + "\" = " + quotedLiteral(n);
        plain += " LIMIT 1";
        plainRaw.push_back(rawMs(raw, plain));

        // What any statement costs through the Qt driver, for scale.
        t.restart();
        QSqlQuery one(db);
        if (Store::exec(one, QStringLiteral("SELECT 1")))
            one.next();
        qtFloor.push_back(msSince(t));
    }

    // The call log of one day: days that have calls, picked at random.
    frmCalls *log = frmCalls::showCallLog();
    for (int i = 0; i < std::min(runs, 10); ++i) {
        QSqlQuery d(db);
        d.prepare(QStringLiteral("SELECT ΗΜΕΡΟΜΗΝΙΑ FROM Calls WHERE aa = ?"));
        d.addBindValue(qint64(rng.bounded(quint64(std::max<qint64>(lastCall, 1)))) + 1);
        if (!d.exec() || !d.next())
            continue;
        log->findChild<DateBox *>(QStringLiteral("txtFrom"))
            ->setDate(QDate::fromString(d.value(0).toString(), Qt::ISODate));
        QElapsedTimer t;
        t.start();
        log->findChild<QPushButton *>(QStringLiteral("cmdGo"))->click();
        QCoreApplication::processEvents();
        dayLog.push_back(msSince(t));
    }
    const int dayRows =
        log->findChild<QTreeWidget *>(QStringLiteral("ListView1"))->topLevelItemCount();
    log->close();
    QCoreApplication::processEvents();

    // The bench's own calls go again.
    QSqlQuery undo(db);
    undo.prepare(QStringLiteral("DELETE FROM Calls WHERE aa > ?"));
    undo.addBindValue(lastCall);
    undo.exec();

    std::printf("%-44s %10s %10s %10s   %s\n", "ms", "median", "min", "max", "goal");
    row("call: number to shown window", window, "< 50");
    row("caller look-up (program)", lookup, "<= 2x raw");
    row("  same statement, raw sqlite3", sameRaw, "");
    row("  plain indexed OR SELECT, raw sqlite3", plainRaw, "");
    row("  \"SELECT 1\" through the Qt driver", qtFloor, "");
    row("call log of one day (fill and show)", dayLog, "< 100");
    std::printf("(%lld calls looked up, %d with a photo shown; last day's log %d rows)\n",
                qlonglong(numbers.size()), photos, dayRows);
    return 0;
}
