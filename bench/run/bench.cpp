// kordalin_bench <data folder> [--cold] [--runs N] [--seconds S]: times what a user waits for
// on a data folder (see kordalin_generate) and prints one table beside the goals. With
// --seconds an action takes no new sample once its samples took S seconds (one at least), and
// an on-screen scenario starts no new process after S seconds: a large file's run ends in a
// time known beforehand.
//
// Each action goes through the real input path (a click or keys sent to the window) and is
// timed until the window has repainted. The statements the action ran are recorded, and the
// raw side runs exactly those on a connection in the state of the program's (RawSide.h), in the
// same run. Samples come from a fixed seed; the table judges each action's first sample and the
// 90th percentile of its samples (Verdict.h) and shows the median and the range beside them.
// With --cold the data file is dropped from the page cache (and SQLite's own cache emptied)
// before every sample.

#include "../common/BenchFolder.h"
#include "../common/JobWatch.h"
#include "../common/Median.h"
#include "../common/RawSide.h"
#include "../common/Trace.h"
#include "../common/Verdict.h"
#include "BenchWindows.h"
#include "NoPrinterUi.h"
#include "OnScreen.h"
#include "Screen.h"
#include "app/Startup.h"
#include "calendar/frmDatesShow.h"
#include "calendar/frmNameDay.h"
#include "calendar/frmTodayShow.h"
#include "cards/FindCards.h"
#include "cards/frmFind.h"
#include "data/Database.h"
#include "history/frmHmerologio.h"
#include "history/frmLigounShow.h"
#include "kit/ChildWindow.h"
#include "kit/FreedMemory.h"
#include "kit/OffThread.h"
#include "kit/PeriodBoxes.h"
#include "kit/ThreadedFill.h"
#include "platform/DateBox.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "printing/ContactsStore.h"
#include "printing/frmLabels.h"
#include "printing/frmList.h"
#include "printing/frmPrint.h"
#include "session/MainMod.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr quint32 kSeed = 20260315;

struct Sample
{
    std::vector<double> program, raw;
    // Where an action's samples are of different texts: the first sample of each, and its raw
    // twin (the first of the run when empty).
    std::vector<double> firsts, firstsRaw;
};

// --seconds: what one action's samples may take, in ms; 0 for no limit.
double budgetMs = 0;

// True while the action may take another sample: always its first.
bool another(const Sample &s)
{
    if (budgetMs <= 0 || s.program.empty())
        return true;
    double spent = 0;
    for (const double v : s.program)
        spent += v;
    for (const double v : s.raw)
        spent += v;
    return spent < budgetMs;
}

QString range(const std::vector<double> &v)
{
    if (v.empty())
        return QStringLiteral("-");
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("%1–%2").arg(*lo, 0, 'f', 2).arg(*hi, 0, 'f', 2);
}

// The program's own memory in KB: pages of the data file mapped by the connections (shared
// with the page cache, given back by the system at will) are left out.
long rssKb()
{
    return long(JobWatch::rssAnonMb() * 1024);
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// Lets the window finish what the action posted, its repaint included.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// One repaint of all a window shows, in ms: a repaint of the window leaves the rows of its lists
// out (the toolkit paints them only when they changed), so they are repainted too.
double repaintAll(QWidget *window)
{
    QElapsedTimer t;
    t.start();
    window->repaint();
    for (QAbstractScrollArea *list : window->findChildren<QAbstractScrollArea *>())
        if (list->isVisible())
            list->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

// Until the job a click started has ended and its handler has run, with any job that handler
// started in turn (the labels' read, then their printout); at once when none did. The window's
// thread waits in an event loop, as the program's own does: a test's wait sleeps 10 ms between
// two looks at the events, and a job that asks the window for each block of a list's rows waited
// that long for every block (the print of 100,000 rows 5.4 s instead of about 1).
void untilJobEnds()
{
    do {
        QEventLoop loop;
        QObject context;
        OffThread::afterJob(&context, [&loop] { loop.quit(); });
        loop.exec();
        settle();
    } while (OffThread::jobRunning());
}

class Bench
{
public:
    Bench(sqlite3 *db, QString file, bool cold)
        : m_db(db)
        , m_file(std::move(file))
        , m_cold(cold)
        , m_trace(db)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA mmap_size", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            m_restoreMap = "PRAGMA mmap_size = " + std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }

    // Empties SQLite's cache and drops the file from the page cache. The kernel keeps pages a
    // process maps: the kept readers' connections close first, and the main connection lets its
    // map of the file go (taken again at its next read). What stayed in memory is counted.
    void dropCaches()
    {
        if (!m_cold)
            return;
        sqlite3_db_release_memory(m_db);
        ThreadedFill::closeIdle();
        sqlite3_exec(m_db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
        const int fd = ::open(m_file.toLocal8Bit().constData(), O_RDONLY);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
        const Screen::Residency r = Screen::residency(m_file);
        m_resident.push_back(double(r.resident));
        m_pages = r.pages;
        sqlite3_exec(m_db, m_restoreMap.c_str(), nullptr, nullptr, nullptr);
    }
    // The pages of the file still in memory after each eviction, and the file's pages.
    [[nodiscard]] QString residency() const
    {
        if (m_resident.empty())
            return {};
        const auto [lo, hi] = std::minmax_element(m_resident.begin(), m_resident.end());
        return QStringLiteral("after each eviction %1–%2 of the file's %3 pages were in memory "
                              "(mincore)")
            .arg(*lo)
            .arg(*hi)
            .arg(m_pages);
    }

    // One sample: prepare (untimed), act through the window until repainted, then the same
    // statements raw (rawMs).
    void sample(Sample &s, const std::function<void()> &prepare, const std::function<void()> &act)
    {
        if (prepare)
            prepare();
        settle();
        dropCaches();
        m_trace.clear();
        QElapsedTimer t;
        t.start();
        act();
        settle();
        s.program.push_back(t.nsecsElapsed() / 1e6);
        m_statements = m_trace.statements().size();
        dropCaches();
        s.raw.push_back(rawMs(m_trace));
    }

    [[nodiscard]] size_t lastStatements() const { return m_statements; }
    // Forgets the statements traced outside a sample, so only the program's memory grows.
    void forgetStatements() { m_trace.clear(); }
    // The statements traced since they were last forgotten, forgotten now.
    [[nodiscard]] std::vector<std::string> takeStatements()
    {
        std::vector<std::string> ran = m_trace.statements();
        m_trace.clear();
        return ran;
    }
    [[nodiscard]] bool cold() const { return m_cold; }

private:
    sqlite3 *m_db;
    QString m_file;
    bool m_cold;
    Trace m_trace;
    size_t m_statements = 0;
    std::string m_restoreMap = "PRAGMA mmap_size = 0";
    std::vector<double> m_resident;
    qint64 m_pages = 0;
};

struct Row
{
    QString action, goal;
    Sample s;
    // A limit in ms, and the most times the raw statements' time; 0 for none.
    double limit = 0, ratio = 0;
    QString note;
    // The limit holds for every sample ("every click"), beside the first and nine in ten.
    bool everySample = false;
    // At most one repaint over the raw statements: the window repainted after each sample
    // (Verdict::Goal::repaint); none for no such goal.
    std::vector<double> repaints = {};

    [[nodiscard]] Verdict::Goal verdictGoal() const
    {
        return {.limit = limit, .ratio = ratio, .repaint = repaints, .every = everySample};
    }
};

void printTable(QTextStream &out, const QList<Row> &rows)
{
    // Every verdict judges the first sample of the action in this process (for texts, the first
    // search of each) and the 90th percentile of its samples; a ratio goal each sample against
    // its raw twin. The median is shown, never judged.
    out << QStringLiteral("| action | goal | first ms | p90 ms | median ms | min–max ms | raw "
                          "median ms | × raw first / p90 | met |\n"
                          "|---|---|---|---|---|---|---|---|---|\n");
    for (const Row &r : rows) {
        const Verdict::Goal goal = r.verdictGoal();
        const Verdict::Judged j =
            Verdict::judge({r.s.program, r.s.firsts, r.s.raw, r.s.firstsRaw}, goal);
        const bool hasRaw = !r.s.raw.empty();
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                   .arg(r.action, r.goal, Verdict::ms(j.first), Verdict::ms(j.p90),
                        r.s.program.empty() ? QStringLiteral("-")
                                            : QString::number(median(r.s.program), 'f', 2),
                        range(r.s.program),
                        hasRaw ? QString::number(median(r.s.raw), 'f', 2) : QStringLiteral("-"),
                        hasRaw ? Verdict::times(j.firstRatio) + QStringLiteral(" / ") +
                                     Verdict::times(j.p90Ratio)
                               : QStringLiteral("-"),
                        goal.any() ? Verdict::met(j, goal) : r.note);
    }
}

// ---- start-up ---------------------------------------------------------------------------

// The child side: starts as the program does, with its default settings (the today and
// name-day windows open at the start), and says "painted" once the main window is on screen
// and painted, then "filled" once the start-up windows hold their rows.
int startupChild(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Kordalin"));
    startTheProgram();
    QTimer poll;
    bool painted = false;
    bool watching = false;
    const auto say = [](const char *what) {
        std::fputs(what, stdout);
        std::fflush(stdout);
    };
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->inherits("MDIMain") || !w->isVisible())
                continue;
            if (!painted) {
                w->repaint();
                painted = true;
                say("painted\n");
            }
            auto *today = w->findChild<frmTodayShow *>();
            if (!watching && today && w->findChild<frmNameDay *>()) {
                watching = true;
                QObject::connect(today, &frmTodayShow::dueFilled, &app, [w, &say] {
                    w->repaint();
                    say("filled\n");
                    std::_Exit(0);
                });
            }
        }
    });
    poll.start(0);
    if (!MainMod::Main())
        return 1;
    return QApplication::exec();
}

// Start-up in a process of its own: until the main window is painted, and until the start-up
// windows are filled.
struct Startup
{
    std::vector<double> painted, filled;
};

Startup timeStartup(const QString &folder, const QString &self, int runs, Bench &bench,
                    QTextStream &out)
{
    QTemporaryDir config;
    if (!writeBenchSettings(config.path(), folder))
        return {};
    Startup ms;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        bench.dropCaches();
        QElapsedTimer t;
        t.start();
        p.start(self, {QStringLiteral("--startup-child")});
        QByteArray said;
        double painted = -1;
        while (p.waitForReadyRead(20000)) {
            said += p.readAll();
            if (painted < 0 && said.contains("painted"))
                painted = t.nsecsElapsed() / 1e6;
            if (said.contains("filled"))
                break;
        }
        const double filled = t.nsecsElapsed() / 1e6;
        p.waitForFinished(5000);
        if (!said.contains("filled")) {
            out << "start-up did not fill its windows: " << p.readAllStandardError() << "\n";
            return {};
        }
        ms.painted.push_back(painted);
        ms.filled.push_back(filled);
    }
    return ms;
}

// ---- helpers on the data ----------------------------------------------------------------

qint64 scalar(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(Database::main());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

// A card with 200 movements, about 25 of them in March 2026: the generated file's busiest
// card is given them once (the file is a benchmark's, not a user's).
qint64 busyCard()
{
    const qint64 card = scalar(QStringLiteral("SELECT codecards FROM History GROUP BY codecards "
                                              "ORDER BY count(*) DESC, codecards LIMIT 1"));
    const qint64 have =
        scalar(QStringLiteral("SELECT count(*) FROM History WHERE codecards = ?"), {card});
    if (have >= 200)
        return card;
    QSqlDatabase db = Database::main();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO History (codecards, \"ΑΙΤΙΟΛΟΓΙΑ\", \"ΗΜΕΡΟΜΗΝΙΑ\", "
                             "\"ΧΡΕΩΣΗ\", \"ΠΙΣΤΩΣΗ\") VALUES (?, ?, ?, ?, ?)"));
    for (qint64 i = have; i < 200; ++i) {
        const QDate day = QDate(2025, 3, 1).addDays(i * 2);
        q.addBindValue(card);
        q.addBindValue(QStringLiteral("Κίνηση %1").arg(i));
        q.addBindValue(day.toString(QStringLiteral("yyyy-MM-dd")));
        q.addBindValue(i % 3 ? 12.5 * double(i % 7) : 0.0);
        q.addBindValue(i % 3 ? 0.0 : 40.0);
        q.exec();
    }
    db.commit();
    return card;
}

// Three-letter beginnings of names, companies and telephones of sample cards, the commonest
// and the rarest beginnings of surnames, with the number of cards each matches.
QList<QPair<QString, int>> prefixes()
{
    QStringList texts;
    QSqlQuery q(Database::main());
    q.exec(QStringLiteral("SELECT \"επωνυμο\", \"ονομα\", \"εταιρια\", \"τηλεφωνο1\" FROM Cards "
                          "WHERE code % 997 = 1 LIMIT 40"));
    while (q.next()) {
        for (int c = 0; c < 4; ++c) {
            const QString v = q.value(c).toString();
            if (v.size() >= 3)
                texts << v.left(3);
        }
    }
    // The ten commonest beginnings of surnames, where a search finds the most cards.
    q.exec(QStringLiteral("SELECT substr(\"επωνυμο\", 1, 3) AS b FROM Cards "
                          "WHERE length(\"επωνυμο\") >= 3 GROUP BY b ORDER BY count(*) DESC, b "
                          "LIMIT 10"));
    while (q.next())
        texts << q.value(0).toString();
    // And the rarest beginnings of surnames, for searches that find a few cards.
    q.exec(
        QStringLiteral("SELECT substr(\"επωνυμο\", 1, 3) AS b FROM Cards "
                       "WHERE length(\"επωνυμο\") >= 3 GROUP BY b ORDER BY count(*), b LIMIT 3"));
    while (q.next())
        texts << q.value(0).toString();
    texts.removeDuplicates();
    QList<QPair<QString, int>> out;
    for (const QString &t : texts) {
        const auto found = FindCards::search(Database::main(), t);
        out.append({t, found.value ? int(found.value->size()) : 0});
    }
    return out;
}

// The contacts list's reading side as its reading thread runs it: every row read into its
// compact record and handed over in blocks of the fill's size (ThreadedFill::run). Kept out of
// line, so callgrind can count it (--toggle-collect='*readSide*').
[[gnu::noinline]] qsizetype readSideProgram(const QSqlDatabase &db,
                                            QList<QList<ContactsStore::Contact>> &blocks)
{
    using Contact = ContactsStore::Contact;
    QList<Contact> batch;
    batch.reserve(ThreadedFill::Rows<Contact>::BlockRows);
    qsizetype rows = 0;
    const auto result = ContactsStore::eachContact(db, {}, [&](Contact &&row) {
        batch.append(std::move(row));
        if (batch.size() == ThreadedFill::Rows<Contact>::BlockRows) {
            rows += batch.size();
            blocks.append(std::exchange(batch, {}));
            batch.reserve(ThreadedFill::Rows<Contact>::BlockRows);
        }
        return true;
    });
    rows += batch.size();
    blocks.append(std::move(batch));
    return result.ok() ? rows : -1;
}

// The same statement stepped with every column read, on the same connection.
[[gnu::noinline]] void readSideRaw(sqlite3 *db, const std::vector<std::string> &statements)
{
    replay(db, statements);
}

QString closest(const QList<QPair<QString, int>> &all, int size)
{
    QString best;
    int gap = INT_MAX;
    for (const auto &[t, n] : all) {
        if (n > 0 && std::abs(n - size) < gap) {
            gap = std::abs(n - size);
            best = t;
        }
    }
    return best;
}

// Calls `painted` once a widget has ended a paint while `wanted` says so: the paint the program
// makes itself, timed to its end, never one more of the benchmark's own.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *widget, std::function<bool()> wanted, std::function<void()> painted)
        : m_wanted(std::move(wanted))
        , m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inside || !m_wanted())
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        m_painted();
        return true;
    }

private:
    std::function<bool()> m_wanted;
    std::function<void()> m_painted;
    bool m_inside = false;
};

} // namespace

int main(int argc, char *argv[])
{
    // The on-screen scenarios run on the X server the parent started; the rest offscreen.
    const bool screenChild = argc > 1 && qstrcmp(argv[1], "--screen-child") == 0;
    if (!screenChild)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    if (screenChild)
        return OnScreen::child(app, args);
    if (args.contains(QStringLiteral("--startup-child")))
        return startupChild(app);

    QTextStream out(stdout);
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        out << "usage: kordalin_bench <data folder> [--cold] [--runs N] [--seconds S] "
               "[--only WORD] [--screen]\n";
        return 2;
    }
    const QString folder = args.at(1);
    const bool cold = args.contains(QStringLiteral("--cold"));
    int runs = cold ? 15 : 100;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size())
        runs = args.at(i + 1).toInt();
    if (const qsizetype i = args.indexOf(QStringLiteral("--seconds")); i > 0 && i + 1 < args.size())
        budgetMs = args.at(i + 1).toDouble() * 1000;

    // --only <word>: just the actions whose name has the word (for a profiler); "screen": only
    // the on-screen scenarios.
    QString only;
    if (const qsizetype i = args.indexOf(QStringLiteral("--only")); i > 0 && i + 1 < args.size())
        only = args.at(i + 1);
    const auto wanted = [&only](const QString &action) {
        return only.isEmpty() || action.contains(only);
    };
    const bool verbose = qEnvironmentVariableIsSet("KORDALIN_BENCH_VERBOSE");
    // The slow actions: a tenth of the samples, at least 3 warm and 10 cold.
    const int slowRuns = std::max(cold ? 10 : 3, runs / 10);

    const auto onScreen = [&](const QString &scenario) {
        return only == QLatin1String("screen") || wanted(scenario);
    };
    // --screen: the figures as they reach the screen, on an X server of the benchmark's own.
    std::unique_ptr<Screen::Server> server;
    OnScreen::Figures seen;
    if (args.contains(QStringLiteral("--screen"))) {
        server = std::make_unique<Screen::Server>();
        if (server->display().isEmpty()) {
            out << "Xvfb did not start (apt-get install xvfb)\n";
            return 1;
        }
        // Before this process opens the file: a cold start-up finds it out of memory.
        if (onScreen(QStringLiteral("startup")))
            OnScreen::startup(seen, folder, *server, std::max(cold ? 10 : 5, runs / 10), cold, out);
    }

    startTheProgram();
    sqlite3 *handle = openBenchFolder(folder, out);
    if (!handle)
        return 1;
    const QString file = Database::findFile(folder, Database::MainFileName);
    Bench bench(handle, file, cold);
    QRandomGenerator rng(kSeed);

    const qint64 cards = scalar(QStringLiteral("SELECT count(*) FROM Cards"));
    const qint64 movements = scalar(QStringLiteral("SELECT count(*) FROM History"));
    const qint64 busy = busyCard();
    if (server) {
        // The commonest beginning first: the first search after start-up is the slowest.
        QStringList texts;
        QSqlQuery q(Database::main());
        q.exec(QStringLiteral("SELECT substr(\"επωνυμο\", 1, 3) AS b FROM Cards "
                              "WHERE length(\"επωνυμο\") >= 3 GROUP BY b ORDER BY count(*) DESC, "
                              "b LIMIT 10"));
        while (q.next())
            texts << q.value(0).toString();
        q.exec(QStringLiteral("SELECT substr(\"επωνυμο\", 1, 3) AS b FROM Cards WHERE "
                              "length(\"επωνυμο\") >= 3 GROUP BY b ORDER BY count(*), b LIMIT 3"));
        while (q.next())
            texts << q.value(0).toString();
        // One and two letters, and the beginnings of telephones, where a search finds the most
        // cards of all.
        for (const char *shortest :
             {"SELECT substr(\"επωνυμο\", 1, 1) AS b FROM Cards WHERE \"επωνυμο\" <> '' "
              "GROUP BY b ORDER BY count(*) DESC, b LIMIT 2",
              "SELECT substr(\"επωνυμο\", 1, 2) AS b FROM Cards WHERE length(\"επωνυμο\") >= 2 "
              "GROUP BY b ORDER BY count(*) DESC, b LIMIT 2",
              "SELECT substr(\"ονομα\", 1, 1) AS b FROM Cards WHERE \"ονομα\" <> '' "
              "GROUP BY b ORDER BY count(*) DESC, b LIMIT 1",
              "SELECT substr(\"ΚΙΝΗΤΟ\", 1, 2) AS b FROM Cards WHERE length(\"ΚΙΝΗΤΟ\") >= 2 "
              "GROUP BY b ORDER BY count(*) DESC, b LIMIT 1",
              "SELECT substr(\"τηλεφωνο1\", 1, 2) AS b FROM Cards "
              "WHERE length(\"τηλεφωνο1\") >= 2 GROUP BY b ORDER BY count(*) DESC, b LIMIT 1"}) {
            q.exec(QString::fromUtf8(shortest));
            while (q.next())
                texts << q.value(0).toString();
        }
        q.exec(QStringLiteral("SELECT \"ονομα\", \"εταιρια\", \"τηλεφωνο1\" FROM Cards "
                              "WHERE code % 9973 = 1 LIMIT 4"));
        while (q.next())
            for (int c = 0; c < 3; ++c)
                if (q.value(c).toString().size() >= 3)
                    texts << q.value(c).toString().left(3);
        texts.removeDuplicates();
        const OnScreen::Figures more = OnScreen::run(folder, *server, texts, std::max(3, runs / 20),
                                                     5, budgetMs, onScreen, out);
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            seen[it.key()] = it.value();
    }
    out << "data: " << file << ", " << cards << " cards, " << movements << " movements; "
        << (cold ? "cold" : "warm") << ", " << runs << " samples an action, seed " << kSeed
        << "\n\n";
    out.flush();

    QList<Row> table;

    // Start-up with the default settings, in a process of its own: until the main window is
    // painted, and until the today and name-day windows are filled.
    if (wanted(QStringLiteral("start-up"))) {
        Row painted{QStringLiteral("start-up, main window painted"),
                    cold ? QStringLiteral("< 150 ms warm") : QStringLiteral("< 150 ms"),
                    {},
                    cold ? 0.0 : 150.0,
                    0,
                    QStringLiteral("(cold: no goal)")};
        Row filled{QStringLiteral("start-up, today and name-day windows filled"),
                   cold ? QStringLiteral("< 400 ms warm") : QStringLiteral("< 400 ms"),
                   {},
                   cold ? 0.0 : 400.0,
                   0,
                   QStringLiteral("(cold: no goal)")};
        const Startup s =
            timeStartup(folder, QCoreApplication::applicationFilePath(), slowRuns, bench, out);
        painted.s.program = s.painted;
        filled.s.program = s.filled;
        table << painted << filled;
    }

    // The card window opens on its first card.
    frmAddress *w = nullptr;
    {
        Row r{QStringLiteral("card window opens on its first card"),
              cold ? QStringLiteral("< 300 ms cold") : QStringLiteral("< 100 ms warm"),
              {},
              cold ? 300.0 : 100.0,
              0,
              {}};
        for (int i = 0; i < slowRuns && another(r.s); ++i) {
            bench.sample(
                r.s,
                [&] {
                    delete w;
                    w = nullptr;
                },
                [&] {
                    w = new frmAddress;
                    w->show();
                    w->repaint();
                });
        }
        table << r;
    }
    w->resize(w->sizeHint().expandedTo(w->size()));

    auto *next = w->findChild<QLabel *>(QStringLiteral("lblClick_3"));
    auto *previous = w->findChild<QLabel *>(QStringLiteral("lblClick_1"));
    const int n = w->rsCards.count();
    for (auto [label, name] : {std::pair{next, QStringLiteral("next")},
                               std::pair{previous, QStringLiteral("previous")}}) {
        if (!wanted(name))
            continue;
        // A click that reads a card is held, as a period list is and as on screen, to one
        // repaint of the window over its statements.
        Row r{QStringLiteral("%1 (click until repainted)").arg(name),
              QStringLiteral("≤ raw + one repaint of the window (warm)"),
              {},
              0,
              0,
              QStringLiteral("(no cold goal)")};
        std::vector<double> repaints;
        for (int i = 0; i < runs; ++i) {
            const int at = 2 + int(rng.bounded(n - 2));
            // A click as a hand makes one, as on screen: the pointer comes onto the command and
            // presses it before the figure starts (the press's own look is painted then, and
            // no user waits through it); the figure runs from the release, where the click
            // takes effect.
            bench.sample(
                r.s,
                [&] {
                    w->GoToRec(w->rsCards.codeAt(at));
                    QTest::mouseMove(label);
                    QTest::mousePress(label, Qt::LeftButton);
                },
                [&] { QTest::mouseRelease(label, Qt::LeftButton); });
            if (!cold)
                repaints.push_back(repaintAll(w));
        }
        if (!cold) {
            r.repaints = repaints;
            r.goal += QStringLiteral(" (%1 ms)").arg(median(repaints), 0, 'f', 1);
        }
        r.note = QStringLiteral("%1 statements").arg(bench.lastStatements());
        table << r;
    }

    // The ledger of one month for a card with 200 movements: "Εμφάνισε" on the history page.
    if (wanted(QStringLiteral("ledger"))) {
        w->GoToRec(busy);
        w->selectTab(2);
        auto *from = w->findChild<QLineEdit *>(QStringLiteral("txtFrom"));
        auto *to = w->findChild<QLineEdit *>(QStringLiteral("txtTo"));
        auto *show = w->findChild<QPushButton *>(QStringLiteral("CmdShow"));
        from->setText(QStringLiteral("01/03/2026"));
        to->setText(QStringLiteral("31/03/2026"));
        Row r{QStringLiteral("ledger, one month of a 200-movement card"),
              QStringLiteral("< 5 ms (warm)"),
              {},
              cold ? 0.0 : 5.0,
              0,
              QStringLiteral("(no cold goal)")};
        for (int i = 0; i < runs; ++i)
            bench.sample(
                r.s, [&] { QTest::mousePress(show, Qt::LeftButton); },
                [&] { QTest::mouseRelease(show, Qt::LeftButton); });
        table << r;
        w->selectTab(0);
    }

    // The search picker: the text typed and Enter, until its first screen is painted.
    if (wanted(QStringLiteral("search"))) {
        const auto all = prefixes();
        const auto timeSearch = [&](const QString &text, Sample &s) {
            MainMod::gFindText.clear();
            QDialog *picker = nullptr;
            QLineEdit *box = nullptr;
            bench.sample(
                s,
                [&] {
                    picker = new frmFind;
                    picker->show();
                    box = picker->findChild<QLineEdit *>(QStringLiteral("Text1_0"));
                    box->setFocus();
                    box->setText(text);
                },
                [&] {
                    QTest::keyClick(box, Qt::Key_Return);
                    picker->repaint();
                });
            delete picker;
        };
        Row any{
            QStringLiteral("search picker, first screen, %1 three-letter texts").arg(all.size()),
            cold ? QStringLiteral("< 300 ms cold") : QStringLiteral("< 50 ms warm"),
            {},
            cold ? 300.0 : 50.0,
            0,
            {}};
        any.goal += QStringLiteral(", each text's first search and p90");
        for (const auto &[t, count] : all) {
            for (int i = 0; i < 5; ++i) {
                timeSearch(t, any.s);
                // The first search of each text is the one its user waits for.
                if (i == 0) {
                    any.s.firsts.push_back(any.s.program.back());
                    any.s.firstsRaw.push_back(any.s.raw.back());
                }
            }
            if (verbose)
                out << t << " (" << count << " cards): " << any.s.program.back() << " ms, raw "
                    << any.s.raw.back() << " ms\n";
        }
        table << any;
        // A few cards: one card's whole e-mail address.
        QSqlQuery q(Database::main());
        q.exec(QStringLiteral("SELECT email FROM Cards WHERE length(email) > 5 ORDER BY code "
                              "LIMIT 1 OFFSET 4242"));
        const QString mail = q.next() ? q.value(0).toString() : QString();
        const auto few = FindCards::search(Database::main(), mail);
        QList<QPair<QString, int>> sized{{mail, few.value ? int(few.value->size()) : 0}};
        for (const int size : {1000, int(cards / 4)}) {
            const QString t = closest(all, size);
            for (const auto &[text, c] : all) {
                if (text == t)
                    sized.append({t, c});
            }
        }
        for (const auto &[t, found] : sized) {
            Row r{QStringLiteral("search picker \"%1\" (%2 cards)").arg(t).arg(found),
                  cold ? QStringLiteral("< 300 ms cold") : QStringLiteral("< 50 ms warm"),
                  {},
                  cold ? 300.0 : 50.0,
                  0,
                  {}};
            for (int i = 0; i < std::max(3, runs / 5); ++i)
                timeSearch(t, r.s);
            table << r;
        }
    }

    // Memory: RSS with a list open against the goal, and after it closed against RSS before it
    // opened (what the list frees goes a moment after it closed).
    const auto memoryRows = [&](const QString &list, long before, long open, long closed) {
        const double openMb = open / 1024.0, backMb = (closed - before) / 1024.0;
        table << Row{QStringLiteral("memory, anonymous RSS with %1 open").arg(list),
                     QStringLiteral("< 100 MB"),
                     {},
                     0,
                     0,
                     QStringLiteral("%1 MB: %2")
                         .arg(openMb, 0, 'f', 1)
                         .arg(openMb < 100 ? QStringLiteral("yes") : QStringLiteral("NO"))};
        table << Row{
            QStringLiteral("memory, anonymous RSS after closing %1 less before it").arg(list),
            QStringLiteral("< 20 MB"),
            {},
            0,
            0,
            QStringLiteral("%1 MB (%2 → %3 MB): %4")
                .arg(backMb, 0, 'f', 1)
                .arg(before / 1024.0, 0, 'f', 1)
                .arg(closed / 1024.0, 0, 'f', 1)
                .arg(backMb < 20 ? QStringLiteral("yes") : QStringLiteral("NO"))};
    };
    // RSS once what the program frees a moment later (a closed or refilled list's rows) has gone.
    const auto settled = [&] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThreadPool::globalInstance()->waitForDone();
        bench.forgetStatements();
        return rssKb();
    };

    // The journal of movements over one month and over a year, and the cards falling due in a
    // week: the period typed, "Εμφάνιση Λίστας" clicked, until every row is in and the list
    // repainted; and until its first rows are painted.
    // Each list is held to the goal its figure has on screen: a time (the month), a ratio to
    // raw (the year), or, for a list whose statement is short, one repaint of the window over
    // raw (neither given; a cold run holds it to coldLimit).
    const auto timePeriod = [&](QWidget *window, const QString &what, const QDate &from,
                                const QDate &to, double warmLimit, double coldLimit, double ratio) {
        const bool repaintGoal = warmLimit <= 0 && ratio <= 0;
        window->resize(window->sizeHint().expandedTo(window->size()));
        window->show();
        settle();
        showPeriod(window, from, to);
        auto *show = window->findChild<QToolButton *>(QStringLiteral("lblClick_0"));
        auto *view = window->findChild<QTreeView *>(QStringLiteral("ListView1"));
        const double limit = ratio > 0 ? 0.0 : cold ? coldLimit : warmLimit;
        Row r{what + QStringLiteral(", all rows in"),
              ratio > 0              ? QStringLiteral("≤ %1× raw").arg(ratio)
              : repaintGoal && !cold ? QStringLiteral("≤ raw + one repaint of the window")
              : cold                 ? QStringLiteral("< %1 ms cold").arg(limit)
                                     : QStringLiteral("< %1 ms warm").arg(limit),
              {},
              limit,
              ratio,
              {}};
        std::vector<double> repaints;
        // A short list takes as many samples as a click on the card window: its p90 is over
        // samples, not the slowest of a few.
        const int samples = repaintGoal && !cold ? runs : slowRuns;
        Row first{what + QStringLiteral(", first rows painted"),
                  cold ? QStringLiteral("< 500 ms cold") : QStringLiteral("< 200 ms warm"),
                  {},
                  cold ? 500.0 : 200.0,
                  0,
                  {}};
        for (int i = 0; i < samples && another(r.s); ++i) {
            QElapsedTimer t;
            double firstAt = -1;
            // A refill keeps the old rows until the new ones take their place: the first rows
            // are the new ones, once the model has been reset or grown during this click.
            bool newRows = false;
            const auto seen = [&] { newRows = true; };
            const QMetaObject::Connection reset =
                QObject::connect(view->model(), &QAbstractItemModel::modelReset, seen);
            const QMetaObject::Connection grown =
                QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, seen);
            // The first paint of the list that shows them, as the window makes it.
            const PaintWatch watch(
                view->viewport(),
                [&] { return firstAt < 0 && newRows && view->model()->rowCount() > 0; },
                [&] { firstAt = t.nsecsElapsed() / 1e6; });
            bench.sample(
                r.s, [&] { QTest::mousePress(show, Qt::LeftButton); },
                [&] {
                    t.start();
                    QTest::mouseRelease(show, Qt::LeftButton);
                    window->repaint();
                    if (firstAt < 0)
                        firstAt = t.nsecsElapsed() / 1e6;
                });
            QObject::disconnect(reset);
            QObject::disconnect(grown);
            first.s.program.push_back(firstAt);
            repaints.push_back(repaintAll(window));
        }
        if (repaintGoal && !cold) {
            r.repaints = repaints;
            r.goal += QStringLiteral(" (%1 ms)").arg(median(repaints), 0, 'f', 1);
        }
        r.action += QStringLiteral(" (%1 rows)").arg(view->model()->rowCount());
        table << first << r;
    };
    // The generated movements reach up to the day the file was made: the last whole month
    // before it, and the year ending with that month.
    const QDate latest = dateOf(QStringLiteral("SELECT max(\"ΗΜΕΡΟΜΗΝΙΑ\") FROM History"));
    const QDate monthStart = QDate(latest.year(), latest.month(), 1).addMonths(-1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    if (wanted(QStringLiteral("journal")) && latest.isValid()) {
        const long before = settled();
        auto *journal = new frmHmerologio;
        timePeriod(journal,
                   QStringLiteral("journal, one month %1").arg(monthStart.toString(Qt::ISODate)),
                   monthStart, monthEnd, 200, 500, 0);
        timePeriod(journal,
                   QStringLiteral("journal, one year to %1").arg(monthEnd.toString(Qt::ISODate)),
                   monthEnd.addYears(-1).addDays(1), monthEnd, 0, 0, 2);
        bench.forgetStatements();
        // With the list open, once the rows of the earlier fills have gone.
        const long open = settled();
        delete journal;
        memoryRows(QStringLiteral("the journal of a year"), before, open, settled());
    }
    // The week starting the day after the latest last movement: cards are falling due then.
    if (wanted(QStringLiteral("due")) && latest.isValid()) {
        const QDate weekStart =
            dateOf(QStringLiteral("SELECT max(\"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ\") FROM Cards")).addDays(1);
        auto *due = new frmLigounShow;
        timePeriod(
            due,
            QStringLiteral("cards falling due, week from %1").arg(weekStart.toString(Qt::ISODate)),
            weekStart, weekStart.addDays(6), 0, 500, 0);
        delete due;
    }
    // The appointments of this month, the month the on-screen figure takes.
    if (wanted(QStringLiteral("appointments"))) {
        const QDate today = QDate::currentDate();
        const QDate from(today.year(), today.month(), 1);
        auto *dates = new frmDatesShow;
        timePeriod(dates,
                   QStringLiteral("appointments, month from %1").arg(from.toString(Qt::ISODate)),
                   from, from.addMonths(1).addDays(-1), 0, 500, 0);
        delete dates;
    }

    // The contacts list's reading side against its statement raw on the same connection,
    // without the window: the per-row work of the read itself.
    if (wanted(QStringLiteral("readside"))) {
        Row r{QStringLiteral("contacts list, reading side: every row into its record, in blocks"),
              QStringLiteral("≤ 1.5× raw, same connection"),
              {},
              0,
              1.5,
              {}};
        for (int i = 0; i < slowRuns && another(r.s); ++i) {
            QList<QList<ContactsStore::Contact>> blocks;
            bench.dropCaches();
            bench.forgetStatements();
            QElapsedTimer t;
            t.start();
            const qsizetype rows = readSideProgram(Database::main(), blocks);
            r.s.program.push_back(t.nsecsElapsed() / 1e6);
            const std::vector<std::string> ran = bench.takeStatements();
            bench.dropCaches();
            t.restart();
            readSideRaw(handle, ran);
            r.s.raw.push_back(t.nsecsElapsed() / 1e6);
            if (i == 0)
                r.action += QStringLiteral(" (%1 rows)").arg(rows);
        }
        bench.forgetStatements();
        table << r;
    }

    // The contacts list: opened until every row is in and painted; then a category, a city and
    // a header chosen through the window as the user does. And the labels of a listed category
    // printed to PDF, one file for the run with a page a sheet, until it is written.
    if (wanted(QStringLiteral("list")) || wanted(QStringLiteral("print")) ||
        wanted(QStringLiteral("labels"))) {
        // The stored filter of an earlier run would change what the window lists first.
        for (const QString &section : {QStringLiteral("QueryList"), QStringLiteral("PrintList")})
            for (const QString &key :
                 {QStringLiteral("SqlWhr1"), QStringLiteral("SqlWhr3"), QStringLiteral("SqlWhr4")})
                Settings::set(section, key, QString());
        Settings::set(QStringLiteral("QueryList"), QStringLiteral("SqlOrdr"),
                      QStringLiteral("ονομα"));
        const auto textOf = [](const QString &sql) {
            QSqlQuery q(Database::main());
            return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
        };
        // The largest category and city of the file, and the smallest category of at least 10,000
        // cards.
        const QString category = textOf(QStringLiteral(
            "SELECT k.Description FROM Cards c JOIN CardKategory k ON k.Code = c.category "
            "GROUP BY c.category ORDER BY count(*) DESC LIMIT 1"));
        const QString labelCategory = textOf(QStringLiteral(
            "SELECT k.Description FROM Cards c JOIN CardKategory k ON k.Code = c.category "
            "GROUP BY c.category ORDER BY count(*) < 10000, count(*) LIMIT 1"));
        const QString city = textOf(
            QStringLiteral("SELECT \"πολη\" FROM Cards WHERE \"πολη\" <> '' GROUP BY \"πολη\" "
                           "ORDER BY count(*) DESC LIMIT 1"));
        frmList *list = nullptr;
        QTreeView *view = nullptr;
        const auto open = [&] {
            list = frmList::bringForward();
            view = list->findChild<QTreeView *>(QStringLiteral("ListView1"));
        };
        // The fill yields to events; it is over once the stop button is hidden again.
        const auto untilFilled = [&] {
            auto *stop = list->findChild<QPushButton *>(QStringLiteral("Command1"));
            settle();
            while (stop->isVisible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            list->repaint();
        };
        const auto close = [&] {
            if (list) {
                // The window deletes itself on close.
                QPointer<frmList> gone(list);
                list->close();
                settle();
                delete gone.data();
                list = nullptr;
                view = nullptr;
            }
        };
        const auto choose = [&](int menu, const QString &text) {
            static const char *names[2] = {"ΚΑΤΗΓΟΡΙΑ", "ΠΟΛΗ"};
            auto *button = list->findChild<QToolButton *>(QString::fromUtf8(names[menu]));
            for (QAction *a : button->menu()->actions()) {
                if (a->text() == text) {
                    a->trigger();
                    return;
                }
            }
        };
        const auto all = [&](int menu) { choose(menu, QStringLiteral("ΟΛΕΣ")); };
        const int listRuns = slowRuns;
        if (wanted(QStringLiteral("list"))) {
            Row r{QStringLiteral("contacts list, opened, all rows in"),
                  QStringLiteral("≤ 1.5× raw"),
                  {},
                  0,
                  1.5,
                  {}};
            for (int i = 0; i < listRuns && another(r.s); ++i)
                bench.sample(r.s, close, [&] {
                    open();
                    untilFilled();
                });
            r.action += QStringLiteral(" (%1 rows)").arg(view->model()->rowCount());
            table << r;
            {
                close();
                const long before = settled();
                open();
                untilFilled();
                bench.forgetStatements();
                const long opened = settled();
                close();
                memoryRows(QStringLiteral("the contacts list"), before, opened, settled());
                open();
                untilFilled();
            }

            Row c{QStringLiteral("contacts list, category \"%1\"").arg(category),
                  QStringLiteral("≤ 1.5× raw"),
                  {},
                  0,
                  1.5,
                  {}};
            for (int i = 0; i < listRuns && another(c.s); ++i)
                bench.sample(
                    c.s,
                    [&] {
                        all(0);
                        untilFilled();
                    },
                    [&] {
                        choose(0, category);
                        untilFilled();
                    });
            c.action += QStringLiteral(" (%1 rows)").arg(view->model()->rowCount());
            table << c;
            all(0);
            untilFilled();

            Row t{QStringLiteral("contacts list, city \"%1\"").arg(city),
                  QStringLiteral("< 100 ms"),
                  {},
                  100,
                  0,
                  {}};
            for (int i = 0; i < listRuns && another(t.s); ++i)
                bench.sample(
                    t.s,
                    [&] {
                        all(1);
                        untilFilled();
                    },
                    [&] {
                        choose(1, city);
                        untilFilled();
                    });
            t.action += QStringLiteral(" (%1 rows)").arg(view->model()->rowCount());
            table << t;
            all(1);
            untilFilled();

            // A click on the header "Πόλη" (and back on "Όνομα" untimed between samples).
            Row h{QStringLiteral("contacts list, sort by header \"Πόλη\", all rows"),
                  QStringLiteral("≤ 1.5× raw"),
                  {},
                  0,
                  1.5,
                  {}};
            QHeaderView *header = view->header();
            const auto clickHeader = [&](int column) {
                const QPoint at(header->sectionViewportPosition(column) +
                                    header->sectionSize(column) / 2,
                                header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            };
            for (int i = 0; i < listRuns && another(h.s); ++i)
                bench.sample(
                    h.s,
                    [&] {
                        clickHeader(1);
                        untilFilled();
                    },
                    [&] {
                        clickHeader(4);
                        untilFilled();
                    });
            h.action += QStringLiteral(" (%1 rows)").arg(view->model()->rowCount());
            table << h;
            clickHeader(1);
            untilFilled();

            // The list opened: until its first rows are painted. The stop button: the longest
            // time the fill kept the events waiting after its first rows (a press answered at
            // the worst moment), and the list stopped by a press 100 ms after the first rows.
            // No raw side: the statement is the one of "all rows in".
            Row first{QStringLiteral("contacts list, opened, first rows painted"),
                      QStringLiteral("< 200 ms"),
                      {},
                      200,
                      0,
                      {}};
            Row stopped{QStringLiteral("contacts list, stop button, longest wait during a fill"),
                        QStringLiteral("< 100 ms"),
                        {},
                        100,
                        0,
                        {}};
            int stoppedFills = 0;
            for (int i = 0; i < listRuns && another(first.s); ++i) {
                close();
                settle();
                bench.dropCaches();
                QElapsedTimer t;
                double firstAt = -1;
                double lastTurn = -1;
                double longest = 0;
                bool pressed = false;
                QTimer poll;
                poll.setInterval(0);
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    if (!view)
                        return;
                    const double now = t.nsecsElapsed() / 1e6;
                    if (firstAt < 0) {
                        if (view->model()->rowCount() > 0) {
                            view->viewport()->repaint();
                            firstAt = t.nsecsElapsed() / 1e6;
                            lastTurn = firstAt;
                        }
                        return;
                    }
                    longest = std::max(longest, now - lastTurn);
                    lastTurn = now;
                    if (!pressed && now > firstAt + 100) {
                        auto *stop = list->findChild<QPushButton *>(QStringLiteral("Command1"));
                        if (stop->isVisible()) {
                            pressed = true;
                            QTest::mouseClick(stop, Qt::LeftButton);
                        }
                    }
                });
                t.start();
                poll.start();
                open();
                untilFilled();
                poll.stop();
                if (firstAt >= 0)
                    first.s.program.push_back(firstAt);
                stopped.s.program.push_back(longest);
                if (pressed && list->findChild<QLabel *>(QStringLiteral("lblShow"))
                                   ->text()
                                   .contains(QStringLiteral("ΗΜΙΤΕΛΗΣ")))
                    ++stoppedFills;
            }
            stopped.action += QStringLiteral(" (%1 of %2 fills stopped by a press 100 ms after "
                                             "their first rows)")
                                  .arg(stoppedFills)
                                  .arg(listRuns);
            table << first << stopped;
            close();
        }
        // The whole list printed with no printer: the list's print button, then "Εκτύπωση" in
        // the print window, whose dialog the user answers with the PDF printer. Until the file
        // is complete; until the progress window shows; the longest time the events waited
        // between two turns (a click answered at the worst moment); the highest anonymous RSS.
        // Then Cancel pressed on the progress window after its first pages, while they are
        // drawn and while they go to the printer: until the job is dropped, and no file left.
        if (wanted(QStringLiteral("print"))) {
            if (!list) {
                open();
                untilFilled();
            }
            // Every card: what an earlier action chose is cleared through the window's button.
            QTest::mouseClick(list->findChild<QToolButton *>(QStringLiteral("lblClick_0")),
                              Qt::LeftButton);
            untilFilled();
            const int listed = view->model()->rowCount();
            auto *printButton = list->findChild<QToolButton *>(QStringLiteral("lblClick_2"));
            NoPrinterUi noPrinter(ui());
            setUi(&noPrinter);
            QTemporaryDir pdfs;
            noPrinter.pdf = pdfs.filePath(QStringLiteral("Λίστα επαφών.pdf"));

            // The print window makes the list's page and text and writes their files first:
            // the longest wait then, and until the window shows.
            Row opened{QStringLiteral("contacts list printed, print window shown"),
                       QStringLiteral("-"),
                       {},
                       0,
                       0,
                       QStringLiteral("(no goal)")};
            Row openWait{QStringLiteral("contacts list printed, longest wait between two turns "
                                        "of the events while the print window opens"),
                         QStringLiteral("< 100 ms"),
                         {},
                         100,
                         0,
                         {}};
            openWait.everySample = true;
            Row openProgress{QStringLiteral("contacts list printed, progress window shown while "
                                            "the list's page is made"),
                             QStringLiteral("< 500 ms"),
                             {},
                             500,
                             0,
                             {}};
            Row whole{QStringLiteral("contacts list printed to PDF, until the file is complete"),
                      QStringLiteral("-"),
                      {},
                      0,
                      0,
                      QStringLiteral("(no goal)")};
            Row progressShown{QStringLiteral("contacts list printed, progress window shown"),
                              QStringLiteral("< 500 ms"),
                              {},
                              500,
                              0,
                              {}};
            Row gap{QStringLiteral("contacts list printed, longest wait between two turns of "
                                   "the events"),
                    QStringLiteral("< 100 ms"),
                    {},
                    100,
                    0,
                    {}};
            gap.everySample = true;
            Row heardDrawing{QStringLiteral("contacts list printed, Cancel after page 3 drawn, "
                                            "until the job is dropped"),
                             QStringLiteral("< 500 ms"),
                             {},
                             500,
                             0,
                             {}};
            Row heardPrinting{QStringLiteral("contacts list printed, Cancel after page 3 sent "
                                             "to the printer, until the job is dropped"),
                              QStringLiteral("< 500 ms"),
                              {},
                              500,
                              0,
                              {}};
            heardDrawing.everySample = heardPrinting.everySample = true;

            // The window deletes itself on close.
            const auto closePrintWindow = [] {
                QPointer<frmPrint> gone(frmPrint::instance());
                if (gone) {
                    gone->close();
                    settle();
                    delete gone.data();
                }
            };
            // One job: the print window opened from the list, "Εκτύπωση" clicked, and Cancel
            // pressed once the progress window's heading starts with pressAt and names page 3 or
            // a later one (never if pressAt is empty); the heading shows the latest page only.
            struct Job
            {
                double opened = 0, openLongest = 0, openProgressAt = -1, total = 0, progressAt = -1,
                       longest = 0, heard = -1;
                long openPeakKb = 0, openKb = 0, peakKb = 0;
                double last = 0;      // from the last turn to the job's end
                QString longestAfter; // the progress heading before the longest wait
                int pages = 0;        // as the progress window counted them
                bool left = false;
            };
            const auto job = [&](const QString &pressAt) {
                Job j;
                closePrintWindow();
                QFile::remove(noPrinter.pdf);
                noPrinter.messages.clear();
                settle();
                bench.dropCaches();
                auto peak = std::make_unique<JobWatch::PeakRss>();
                QElapsedTimer t;
                double lastTurn = 0, pressedAt = -1;
                double *longest = &j.openLongest;
                QString heading;
                QTimer turns;
                turns.setInterval(0);
                QObject::connect(&turns, &QTimer::timeout, [&] {
                    const double now = t.nsecsElapsed() / 1e6;
                    if (now - lastTurn > *longest)
                        j.longestAfter = heading;
                    *longest = std::max(*longest, now - lastTurn);
                    lastTurn = now;
                    for (QWidget *w : QApplication::topLevelWidgets()) {
                        if (w->objectName() != QLatin1String("frmPGB") || !w->isVisible())
                            continue;
                        if (j.progressAt < 0)
                            j.progressAt = now;
                        heading = w->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
                        if (!pressAt.isEmpty() && pressedAt < 0 && heading.startsWith(pressAt) &&
                            heading.mid(pressAt.size()).section(QLatin1Char(' '), 0, 0).toInt() >=
                                3) {
                            QTest::mouseClick(
                                w->findChild<QPushButton *>(QStringLiteral("cmdCancel")),
                                Qt::LeftButton);
                            pressedAt = t.nsecsElapsed() / 1e6;
                        }
                    }
                });
                t.start();
                turns.start();
                QTest::mouseClick(printButton, Qt::LeftButton);
                untilJobEnds();
                j.opened = t.nsecsElapsed() / 1e6;
                j.openLongest = std::max(j.openLongest, j.opened - lastTurn);
                j.openPeakKb = long(peak->stop() * 1024);
                j.openKb = rssKb();
                peak = std::make_unique<JobWatch::PeakRss>();
                auto *print =
                    frmPrint::instance()->findChild<QPushButton *>(QStringLiteral("cmdPrint"));
                // The list's own pass showed a progress window too.
                j.openProgressAt = std::exchange(j.progressAt, -1);
                longest = &j.longest;
                t.restart();
                lastTurn = 0;
                QTest::mouseClick(print, Qt::LeftButton);
                untilJobEnds();
                const double end = t.nsecsElapsed() / 1e6;
                turns.stop();
                j.total = end;
                j.last = end - lastTurn;
                if (j.last > j.longest)
                    j.longestAfter = QStringLiteral("(the job's end)");
                j.longest = std::max(j.longest, j.last);
                if (pressedAt >= 0)
                    j.heard = end - pressedAt;
                j.peakKb = long(peak->stop() * 1024);
                j.pages = heading.section(QStringLiteral(" από "), 1).toInt();
                j.left = !QDir(pdfs.path()).entryList(QDir::Files).isEmpty();
                for (const QString &m : noPrinter.messages)
                    out << "message: " << m << "\n";
                bench.forgetStatements();
                return j;
            };

            const long before = settled();
            long peakKb = 0, openPeakKb = 0;
            int pdfPagesSeen = 0, progressPages = 0, cleanCancels = 0, cancels = 0;
            for (int i = 0; i < slowRuns; ++i) {
                const Job j = job({});
                opened.s.program.push_back(j.opened);
                openWait.s.program.push_back(j.openLongest);
                openProgress.s.program.push_back(j.openProgressAt);
                whole.s.program.push_back(j.total);
                progressShown.s.program.push_back(j.progressAt);
                gap.s.program.push_back(j.longest);
                peakKb = std::max(peakKb, j.peakKb);
                openPeakKb = std::max(openPeakKb, j.openPeakKb);
                pdfPagesSeen = pdfPages(noPrinter.pdf);
                progressPages = j.pages;
                if (verbose)
                    out << "print window: " << j.opened << " ms, progress at " << j.openProgressAt
                        << " ms, longest " << j.openLongest << " ms, peak " << j.openPeakKb / 1024
                        << " MB, then " << j.openKb / 1024 << " MB; print: " << j.total << " ms, "
                        << pdfPagesSeen << " pages, longest " << j.longest << " ms after \""
                        << j.longestAfter << "\", last " << j.last << " ms, peak "
                        << j.peakKb / 1024 << " MB\n";
                for (const auto &[pressAt, row] :
                     {std::pair{QStringLiteral("Σελίδα "), &heardDrawing},
                      std::pair{QStringLiteral("Στον εκτυπωτή: σελίδα "), &heardPrinting}}) {
                    const Job c = job(pressAt);
                    ++cancels;
                    if (c.heard >= 0)
                        row->s.program.push_back(c.heard);
                    if (c.heard >= 0 && !c.left && noPrinter.messages.isEmpty())
                        ++cleanCancels;
                    gap.s.program.push_back(c.longest);
                    openWait.s.program.push_back(c.openLongest);
                    peakKb = std::max(peakKb, c.peakKb);
                    openPeakKb = std::max(openPeakKb, c.openPeakKb);
                }
            }
            closePrintWindow();
            setUi(nullptr);
            whole.action += QStringLiteral(" (%1 rows, %2 pages in the PDF, %3 counted by the "
                                           "progress window)")
                                .arg(listed)
                                .arg(pdfPagesSeen)
                                .arg(progressPages);
            gap.action += QStringLiteral(", every job with its cancels");
            openWait.action += QStringLiteral(", every job with its cancels");
            heardPrinting.action +=
                QStringLiteral(" (%1 of %2 cancels dropped the job and left no file)")
                    .arg(cleanCancels)
                    .arg(cancels);
            const auto memory = [&](const QString &while_, long kb) {
                const double mb = kb / 1024.0;
                return Row{QStringLiteral("memory, highest anonymous RSS while %1").arg(while_),
                           QStringLiteral("< 200 MB"),
                           {},
                           0,
                           0,
                           QStringLiteral("%1 MB (the list open before: %2 MB): %3")
                               .arg(mb, 0, 'f', 1)
                               .arg(before / 1024.0, 0, 'f', 1)
                               .arg(mb < 200 ? QStringLiteral("yes") : QStringLiteral("NO"))};
            };
            table << opened << openWait << openProgress << progressShown << whole << gap
                  << heardDrawing << heardPrinting
                  << memory(QStringLiteral("the print window of %1 rows opens").arg(listed),
                            openPeakKb)
                  << memory(QStringLiteral("the %1 rows print").arg(listed), peakKb);
        }
        if (wanted(QStringLiteral("labels"))) {
            if (!list) {
                open();
                untilFilled();
            }
            choose(0, labelCategory);
            untilFilled();
            const int listed = view->model()->rowCount();
            QTemporaryDir pdfs;
            int jobs = 0;
            PrintJobs::setFactory([&](const QString &) {
                return PrintJobs::openPdf(pdfs.filePath(QStringLiteral("%1.pdf").arg(++jobs)));
            });
            Row l{QStringLiteral("labels of the listed cards to PDF"),
                  QStringLiteral("< 10 s"),
                  {},
                  10000,
                  0,
                  {}};
            for (int i = 0; i < std::max(3, runs / 20); ++i) {
                QPushButton *print = nullptr;
                bench.sample(
                    l.s,
                    [&] {
                        // "Εκτύπωση Εττικετών" hands the filter over and closes the list.
                        if (!list) {
                            open();
                            untilFilled();
                        }
                        QTest::mouseClick(
                            list->findChild<QToolButton *>(QStringLiteral("lblClick_1")),
                            Qt::LeftButton);
                        settle();
                        list = nullptr;
                        // The window the list handed its filter to: opening it anew would take
                        // no filter, every card.
                        auto *labels = ChildWindow::find<frmLabels>();
                        print = labels->findChild<QPushButton *>(QStringLiteral("cmdPrint"));
                    },
                    [&] {
                        QTest::mouseClick(print, Qt::LeftButton);
                        untilJobEnds();
                    });
            }
            PrintJobs::setFactory({});
            // The sheets the last job's file holds: the listed cards, 24 a sheet in the default
            // layout, or the figure is not theirs.
            l.action += QStringLiteral(" (category \"%1\", %2 cards, %3 sheets in the PDF, %4 "
                                       "expected)")
                            .arg(labelCategory)
                            .arg(listed)
                            .arg(pdfPages(pdfs.filePath(QStringLiteral("%1.pdf").arg(jobs))))
                            .arg((listed + 23) / 24);
            table << l;
        }
        close();
    }

    // Memory: RSS after 100 "next" clicks and after 3,000.
    if (wanted(QStringLiteral("memory"))) {
        w->GoToRec(w->rsCards.codeAt(1));
        const auto click = [&] {
            QTest::mouseClick(next, Qt::LeftButton);
            settle();
            bench.forgetStatements();
        };
        // What the program holds: the memory freed before each reading handed back first, as
        // the program hands it back a second after a job or a list goes.
        const auto held = [] {
            QTest::qWait(1200);
            FreedMemory::giveBack();
            return rssKb();
        };
        for (int i = 0; i < 100; ++i)
            click();
        const long after100 = held();
        for (int i = 100; i < 3000; ++i)
            click();
        const long after3000 = held();
        const double growth = (after3000 - after100) / 1024.0;
        Row r{QStringLiteral("memory, anonymous RSS after 3,000 \"next\" less after 100"),
              QStringLiteral("± 2 MB"),
              {},
              0,
              0,
              QStringLiteral("%1 MB (%2 → %3 MB): %4")
                  .arg(growth, 0, 'f', 2)
                  .arg(after100 / 1024.0, 0, 'f', 1)
                  .arg(after3000 / 1024.0, 0, 'f', 1)
                  .arg(std::abs(growth) <= 2.0 ? QStringLiteral("yes") : QStringLiteral("NO"))};
        table << r;
    }

    printTable(out, table);
    if (bench.cold())
        out << "\nCold: " << bench.residency() << ".\n";
    if (server)
        OnScreen::print(seen, out, [&table](const QString &action) {
            // "beginning|also containing"
            const QString begins = action.section(QLatin1Char('|'), 0, 0);
            const QString has = action.section(QLatin1Char('|'), 1);
            for (const Row &r : table)
                if (r.action.startsWith(begins) && r.action.contains(has) && !r.s.program.empty())
                    return QString::number(median(r.s.program), 'f', 1);
            return QStringLiteral("-");
        });
    delete w;
    return 0;
}
