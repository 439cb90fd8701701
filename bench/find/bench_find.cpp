// kordalin_bench_find <folder>: times the search picker's search on the data folder for
// three-letter beginnings of surnames, companies and telephones: the statement alone, the
// picker filling its list, and the same statement as raw sqlite3 on the same connection.

#include "../common/BenchFolder.h"
#include "cards/FindCards.h"
#include "cards/frmFind.h"
#include "core/MainMod.h"
#include "data/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {

// Mean and slowest, in ms, of one kind of timing over all the search texts.
struct Stats
{
    double mean = 0, max = 0;
};

// The caller always has one sample per text and at least one text. An empty vector would divide by
// zero and dereference an end iterator.
Stats stats(const std::vector<double> &ms)
{
    Stats s;
    for (double m : ms)
        s.mean += m;
    s.mean /= static_cast<double>(ms.size());
    s.max = *std::max_element(ms.begin(), ms.end());
    return s;
}

QString line(const QString &what, const Stats &s)
{
    return QStringLiteral("%1: mean %2 ms, max %3 ms\n")
        .arg(what)
        .arg(s.mean, 0, 'f', 2)
        .arg(s.max, 0, 'f', 2);
}

// The picker's statement, stepped to its end on the connection's own handle.
int raw(sqlite3 *db, const QByteArray &from, const QByteArray &to)
{
    // Binds parameters by position: odd-numbered ones get from and even-numbered ones get to. With
    // four placeholders the bindings are from, to, from, to.
    const QByteArray sql = FindCards::statementText().toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const QByteArray &v = i % 2 ? from : to;
        sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Exactly seven result columns are read as text per row, and the row count is returned.
        for (int c = 0; c < 7; ++c)
            (void)sqlite3_column_text(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

} // namespace

// Requires the data folder as the first argument and exits with 2 without it. For each text it
// times three things: the search statement, the search window's construction, and the same
// statement stepped raw with the bounds FindCards::prefixRange gives for that text.
int main(int argc, char *argv[])
{
    // Set before QApplication is built, so the search window can be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: kordalin_bench_find <data folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    sqlite3 *handle = openBenchFolder(folder, out);
    if (!handle)
        return 1;

    // Beginnings a user would type: of surnames, companies and telephones of sample cards.
    QStringList texts;
    QSqlQuery q(Database::main());
    q.exec(QStringLiteral("SELECT count(*) FROM Cards"));
    q.next();
    out << "cards: " << q.value(0).toLongLong() << "\n";
    // code % 997 = 1 samples cards spread through the table, at most 30 of them. Each gives up to
    // three texts: the first three characters of its surname, company and first telephone,
    // skipping values shorter than three characters.
    q.exec(QStringLiteral("SELECT \"επωνυμο\", \"εταιρια\", \"τηλεφωνο1\" FROM Cards "
                          "WHERE code % 997 = 1 LIMIT 30"));
    while (q.next()) {
        for (int c = 0; c < 3; ++c) {
            const QString v = q.value(c).toString();
            if (v.size() >= 3)
                texts << v.left(3);
        }
    }
    // The same beginning drawn from several cards is searched only once.
    texts.removeDuplicates();
    if (texts.isEmpty()) {
        out << "no cards to search for\n";
        return 1;
    }

    const bool verbose = qEnvironmentVariableIsSet("KORDALIN_BENCH_VERBOSE");
    std::vector<double> search, picker, rawMs;
    qint64 rows = 0;
    for (const QString &t : texts) {
        QElapsedTimer timer;
        timer.start();
        const auto found = FindCards::search(Database::main(), t);
        search.push_back(timer.nsecsElapsed() / 1e6);
        // A failed search counts as zero cards found.
        const qsizetype n = found.value ? found.value->size() : 0;
        rows += n;
        if (verbose)
            out << t << ": " << n << " cards, " << search.back() << " ms\n";

        // The window reads these globals when it is constructed, so they are set before the new.
        // The timing covers only construction, and the window is deleted without being shown.
        MainMod::gFindFrom = QStringLiteral("frmDate");
        MainMod::gFindText = t;
        timer.restart();
        auto *w = new frmFind;
        picker.push_back(timer.nsecsElapsed() / 1e6);
        delete w;

        // The raw twin binds the same range the picker searches, computed outside the timed span.
        const FindCards::Range range = FindCards::prefixRange(t);
        timer.restart();
        raw(handle, range.from.toUtf8(), range.to.toUtf8());
        rawMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The average is an integer division: 100 rows over 30 texts prints 3.
    out << texts.size() << " three-letter searches, " << rows / texts.size()
        << " cards found on average\n";
    out << line(QStringLiteral("search statement"), stats(search));
    out << line(QStringLiteral("picker opened on the text, list filled"), stats(picker));
    out << line(QStringLiteral("raw sqlite3, same statement"), stats(rawMs));
    return 0;
}
