// kordalin_bench_cards <folder>: opens the card window on the data folder and times what a
// user does with it (open on the first card, show a card, go to a card by code, next and
// previous, go to the last card), each beside the same reads as raw sqlite3 statements.

#include "../common/BenchFolder.h"
#include "cards/CardStore.h"
#include "cards/frmAddress.h"
#include "core/MainMod.h"
#include "data/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {

// The mean and the maximum, in ms, of one action's samples.
struct Stats
{
    double mean = 0, max = 0;
};

// Calls f with the run index, runs times, timing each call on its own. For example, samples of 1,
// 2 and 6 ms give mean 3 and max 6. runs must be above 0: here it is always 200.
template<typename F> Stats time(int runs, F &&f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    Stats s;
    for (double m : ms)
        s.mean += m;
    s.mean /= static_cast<double>(ms.size());
    s.max = *std::max_element(ms.begin(), ms.end());
    return s;
}

// Steps a statement to its end on the connection's own handle.
double raw(sqlite3 *db, const char *sql, qint64 bind = -1)
{
    // The timing includes prepare and finalize, as well as every step.
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // A bind of -1 means the statement takes no parameter.
    if (bind >= 0)
        sqlite3_bind_int64(st, 1, bind);
    int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Each column is read as a blob, so its bytes are actually fetched.
        for (int c = 0; c < cols; ++c)
            (void)sqlite3_column_blob(st, c);
    }
    sqlite3_finalize(st);
    return t.nsecsElapsed() / 1e6;
}

// Resident memory in kB from the VmRSS line, or 0 where /proc can't be read. "VmRSS:   123456 kB"
// gives 123456.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: kordalin_bench_cards <data folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    sqlite3 *handle = openBenchFolder(folder, out);
    if (!handle)
        return 1;

    // The RSS read before and after bracket the reading of the browse list.
    const long rssBefore = rssKb();
    const auto codes = CardStore::browseCodes(Database::main());
    const long rssAfter = rssKb();
    if (!codes.ok()) {
        out << codes.error << "\n";
        return 1;
    }
    const int n = static_cast<int>(codes.value->size());
    out << "cards: " << n << "\n";
    // The list's reserved size in KiB, at 8 bytes a code. For example, a capacity of 100000 gives
    // 781 KiB.
    out << "browse list: " << codes.value->capacity() * sizeof(qint64) / 1024
        << " KiB of codes, RSS +" << (rssAfter - rssBefore) << " KiB while reading it\n";

    QElapsedTimer t;
    t.start();
    // The constructor opens the window on the first card, so this time covers construction alone.
    auto *w = new frmAddress;
    out << "open on the first card: " << t.nsecsElapsed() / 1e6 << " ms\n";

    auto *rng = QRandomGenerator::global();
    const auto show = time(200, [&](int) {
        // codeAt counts from 1, so 1 + bounded(n) picks a position from 1 to n.
        w->NowCode = QString::number(w->rsCards.codeAt(1 + int(rng->bounded(n))));
        w->ShowCard(true);
    });
    const auto go =
        time(200, [&](int) { w->GoToRec(w->rsCards.codeAt(1 + int(rng->bounded(n)))); });
    // These labels act as the next and previous controls. Their "clicked" is invoked by name.
    auto *next = w->findChild<QLabel *>(QStringLiteral("lblClick_3"));
    auto *previous = w->findChild<QLabel *>(QStringLiteral("lblClick_1"));
    // Starting from the middle position gives the steps cards on both sides.
    w->GoToRec(w->rsCards.codeAt(n / 2));
    const auto nextStats = time(200, [&](int) { QMetaObject::invokeMethod(next, "clicked"); });
    const auto prevStats = time(200, [&](int) { QMetaObject::invokeMethod(previous, "clicked"); });
    t.restart();
    // Position n is the last card in browse order.
    w->GoToRec(w->rsCards.codeAt(n));
    const double last = t.nsecsElapsed() / 1e6;

    out << QStringLiteral("ShowCard: mean %1 ms, max %2 ms\n")
               .arg(show.mean, 0, 'f', 2)
               .arg(show.max, 0, 'f', 2);
    out << QStringLiteral("GoToRec: mean %1 ms, max %2 ms\n")
               .arg(go.mean, 0, 'f', 2)
               .arg(go.max, 0, 'f', 2);
    out << QStringLiteral("next: mean %1 ms, max %2 ms\n")
               .arg(nextStats.mean, 0, 'f', 2)
               .arg(nextStats.max, 0, 'f', 2);
    out << QStringLiteral("previous: mean %1 ms, max %2 ms\n")
               .arg(prevStats.mean, 0, 'f', 2)
               .arg(prevStats.max, 0, 'f', 2);
    out << QStringLiteral("go to the last card: %1 ms (%2)\n")
               .arg(last, 0, 'f', 2)
               .arg(w->findChild<QLabel *>(QStringLiteral("Label4"))->text());

    // The card a third of the way through the browse list feeds the raw single-card, links and
    // appointments reads.
    const qint64 some = w->rsCards.codeAt(n / 3);
    out << "raw sqlite3, same statements:\n";
    out << QStringLiteral("  browse codes: %1 ms\n")
               .arg(raw(handle, "SELECT code FROM Cards ORDER BY \"επωνυμο\", \"ονομα\", code"), 0,
                    'f', 2);
    out << QStringLiteral("  one card: %1 ms\n")
               .arg(raw(handle, "SELECT * FROM Cards WHERE code = ?", some), 0, 'f', 3);
    out << QStringLiteral("  its links: %1 ms\n")
               .arg(raw(handle,
                        "SELECT aa, \"ΠΕΡΙΓΡΑΦΗ\", \"ΣΥΝΔΕΣΗ\" FROM Links WHERE codecards = ? "
                        "ORDER BY 2, 1",
                        some),
                    0, 'f', 3);
    out << QStringLiteral("  its appointments: %1 ms\n")
               .arg(raw(handle, "SELECT * FROM Dates WHERE codecard = ? ORDER BY Day, Start, aa",
                        some),
                    0, 'f', 3);
    // The window is deleted before the process exits.
    delete w;
    return 0;
}
