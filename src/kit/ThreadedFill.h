#pragma once

#include "data/Database.h"
#include "data/OwnConnection.h"
#include "data/SharedMap.h"
#include "data/Store.h"
#include "kit/FillGuard.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

class QWidget;

// The one way a long list fills: its rows are read on a thread of their own over a connection
// of their own to the same file (both kept for the next fill), and the window takes what has
// arrived in chunks, yielding to events in between. A list read within MsWhole shows whole in one
// paint, a longer one its first screenful then; the window repaints and its stop, close and refill
// are heard between chunks, and the file's read lock lasts the read alone (never a menu or a
// message box left open meanwhile); a list its window knows to be short may be read first on the
// window's own connection (Expected). Example: src/printing/frmList.cpp.
namespace ThreadedFill {

// The window takes what arrived and yields to events every MsPerYield milliseconds, once it
// holds a screenful of RowsPerYield rows; a shorter list is taken whole, once. A list read
// whole within MsWhole is taken whole too, so it is laid out and painted once; a longer read
// shows its first screenful then.
inline constexpr int RowsPerYield = 64;
inline constexpr int MsPerYield = 40;
inline constexpr int MsWhole = 25;

enum class Outcome { Complete, Stopped, Failed };

// A list its window knows to be short (a week's cards falling due) is read first on the window's
// own connection, warm and with no reader woken and no window woken back (each wake alone can
// take longer than such a read); a read that runs past MsAtOnce, or finds the file being written,
// is broken off, its rows dropped, and read on a reader as any other list.
enum class Expected { Long, Short };
inline constexpr int MsAtOnce = 2;

// A connection of its own to a file, for the thread that makes it; closed when it goes.
class OwnConnection : public ::OwnConnection
{
public:
    explicit OwnConnection(const QString &file);
};

// A reading thread with a connection of its own to one file, kept between fills: its map of the
// file and its page cache stay warm, so a window's next fill reads as fast as the first reads
// of the main connection do. One fill at a time uses it.
class Reader
{
public:
    // The connection, or why it could not open.
    using Job = std::function<void(const QSqlDatabase &db, const QString &openError)>;

    explicit Reader(QString file);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    [[nodiscard]] const QString &file() const { return m_file; }
    // What it read last (takeReader's `reads`).
    [[nodiscard]] const char *reads() const { return m_reads; }
    void setReads(const char *reads) { m_reads = reads; }
    // Runs job on the reading thread; returns at once.
    void start(Job job);
    // Waits until the job has ended.
    void finish();

private:
    void loop();

    QString m_file;
    const char *m_reads = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Job m_job;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};

// An idle reader of that file, or a new one; give it back once its fill has ended. `reads`
// names what it is taken for (a constant text): the reader that read the same before is taken
// first, since where the file is read without the process's one map of it (SharedMap: a file
// on a network disk, or one it could not share) only that reader's own cache or map holds
// those pages.
[[nodiscard]] std::unique_ptr<Reader> takeReader(const QString &file, const char *reads);
void giveBack(std::unique_ptr<Reader> reader);
// How many idle readers of that file read `reads` last: none before the process has read such
// a list, whose pages it then reads for the first time.
[[nodiscard]] qsizetype readersOf(const QString &file, const char *reads);
// How many idle readers of that file read a list of these rows last, as run() reads one.
template<typename Row> [[nodiscard]] qsizetype readersOf(const QString &file)
{
    return readersOf(file, typeid(Row).name());
}
// Whether a fill of these rows from that file finds its pages at hand in the process: a reader
// has read such a list, or the pages the system holds of the file have been entered in its one
// map (SharedMap::entered). Before then each reader reads them for the first time in the
// process, and several doing so at once hold the first screenful back.
template<typename Row> [[nodiscard]] bool pagesAtHand(const QString &file)
{
    return readersOf<Row>(file) > 0 || SharedMap::entered(file);
}
// Every kept reader closes its connection on its own thread (before the application goes).
void closeIdle();

// How many fills are under way on the window's thread (run() has not returned): work kept for
// an idle moment waits for them.
[[nodiscard]] int fillsRunning();
namespace Detail {
// Counts one fill for fillsRunning() while it lives, and holds back the entering of a map's pages
// meanwhile.
struct Running
{
    Running();
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    SharedMap::EnteringHeld m_entering;
};
} // namespace Detail

// The texts that repeat down a long list (a card's names on each of its movements, a city),
// kept once and shared by every row that holds them; one for a fill, on the reading thread.
class SharedTexts
{
public:
    [[nodiscard]] QString operator()(const QString &text)
    {
        const auto found = m_seen.constFind(text);
        if (found != m_seen.cend())
            return *found;
        m_seen.insert(text);
        return text;
    }

private:
    QSet<QString> m_seen;
};

// The rows a window keeps from a long fill, in the blocks they arrived in: the list grows
// without ever moving or copying what it holds (no second copy of a large array while it fills,
// no row touched on the window's thread), and each block is a whole allocation of its own, given
// back to the system when the rows go.
template<typename Row> class Rows
{
public:
    // The reader hands over up to this many rows at once.
    static constexpr qsizetype BlockRows = 4096;

    void append(QList<Row> &&arrived)
    {
        if (arrived.isEmpty())
            return;
        m_size += arrived.size();
        m_ends.append(m_size);
        m_blocks.append(std::exchange(arrived, {}));
    }
    // The blocks taken at one turn, in order.
    void append(QList<QList<Row>> &&arrived)
    {
        for (QList<Row> &block : arrived)
            append(std::move(block));
    }
    [[nodiscard]] qsizetype size() const { return m_size; }
    [[nodiscard]] bool isEmpty() const { return m_size == 0; }
    [[nodiscard]] const Row &at(qsizetype i) const
    {
        const auto block = std::upper_bound(m_ends.cbegin(), m_ends.cend(), i) - m_ends.cbegin();
        return m_blocks.at(block).at(i - (block == 0 ? 0 : m_ends.at(block - 1)));
    }
    [[nodiscard]] const Row &constLast() const { return m_blocks.constLast().constLast(); }
    void clear()
    {
        m_blocks.clear();
        m_ends.clear();
        m_size = 0;
    }

private:
    QList<QList<Row>> m_blocks;
    // The number of rows up to the end of each block.
    QList<qsizetype> m_ends;
    qsizetype m_size = 0;
};

// After a fill: closes the window or fills again when that was asked while it ran.
void follow(FillGuard &guard, QWidget *window, const std::function<void()> &refill);

// Each row read; false stops the read.
template<typename Row> using Each = std::function<bool(Row &&)>;
// A store's read of every row, handed over one by one.
template<typename Row>
using Read = std::function<Store::Result<Store::Done>(const QSqlDatabase &, const Each<Row> &)>;
// The window's share of the rows that arrived since it last took, in the blocks they came in, on
// the window's thread: what is taken at one turn shows in one step (laid out and painted once).
template<typename Row> using Take = std::function<void(QList<QList<Row>> &&)>;

// A read in parts, each over a range of the list in order (the first part's rows come first and
// the last part's last), for a long list whose statement can be cut so: the parts are read at
// once by up to readersAtOnce() readers, from one state of the file, each reader taking the next
// part no other has taken once it has read its own.
template<typename Row> using Parts = QList<Read<Row>>;

// How many readers read one fill's parts at once: as many as the machine has cores beside the
// window's own, two to six (on eight cores a year of the journal at 300,000 cards took 0.8 s by
// six, 1.1 s by four).
[[nodiscard]] qsizetype readersAtOnce();

namespace Detail {
// The readers of one fill's parts read from one state of the file: the first reader takes the
// file's read lock in a transaction and holds it until every other has taken its own, so no other
// program's change can come in between (it needs every reader gone). Each holds its own to the
// end of its last part.
class Snapshot
{
public:
    explicit Snapshot(qsizetype readers);
    // On a reader, its connection open (or not): the first reader takes its lock once every
    // reader's connection is open, since opening one takes the read lock too, and would wait
    // behind this program's own write waiting for the first reader.
    void ready();
    // On a reader, after ready(), before its first part: why its transaction could not begin
    // (or openError), or empty. A reader after the first that this program's own write, waiting
    // to commit, keeps from its lock reads without one, once the first reader has let go.
    [[nodiscard]] QString begin(const QSqlDatabase &db, qsizetype reader, const QString &openError);
    // On the reader, after its last part: the first reader waits for the others to begin.
    void end(const QSqlDatabase &db, qsizetype reader);

private:
    const int m_others;
    // How the first reader began: not yet, holding the lock, or not holding it.
    enum Lead : int { Undecided, Holds, HoldsNot };
    std::atomic<int> m_lead = Undecided;
    // The other readers that have begun or will not.
    std::atomic<int> m_othersDecided = 0;
    // The readers whose connections are open, or will not be.
    std::atomic<int> m_ready = 0;
    // Each reader's own: whether its transaction began.
    std::unique_ptr<bool[]> m_began;
};
} // namespace Detail

namespace Detail {
// Runs `read` over db, waiting for no other connection's write and broken off once `deadline`
// has passed: true when it read every row in time.
[[nodiscard]] bool readAtOnce(const QSqlDatabase &db, const QDeadlineTimer &deadline,
                              const std::function<bool()> &read);

// What the readers of one fill have handed over, part by part, for the window to take.
template<typename Row> struct Feed
{
    QMutex mutex;
    // A part's whole blocks, each handed to the window as it came.
    struct Part
    {
        QList<QList<Row>> blocks;
        qsizetype rows = 0;
        bool done = false;
        QString error;
    };
    std::vector<Part> parts;
    bool woken = false;
    std::atomic<bool> stop = false;

    // What may show, with the mutex held: the parts from `current` that have ended and what the
    // first one still reading has handed over. The read has ended when every part has, and
    // failed when one has (`failure`).
    struct Ready
    {
        qsizetype rows = 0;
        qsizetype blocks = 0;
        bool ended = true;
        QString failure;
    };
    [[nodiscard]] Ready ready(size_t current) const
    {
        Ready r;
        for (size_t k = current; k < parts.size(); ++k) {
            r.rows += parts[k].rows;
            r.blocks += parts[k].blocks.size();
            if (!parts[k].done) {
                r.ended = false;
                break;
            }
        }
        for (const Part &part : parts)
            if (part.done && !part.error.isEmpty()) {
                r.ended = true;
                r.failure = part.error;
                break;
            }
        return r;
    }
};

// One part's read on its reader: the rows handed to the feed in blocks, each allocated once at
// its full size, never grown row by row (a copy of every row at each growth), and cut to what it
// holds when handed over short; the first screenful at once, waking the window, then whole
// blocks, or what has come at each turn. Nothing is read once the fill has stopped or failed.
template<typename Row>
void readPart(Feed<Row> &feed, qsizetype p, const Read<Row> &read, const QSqlDatabase &own,
              QString failure, QAbstractEventDispatcher *events)
{
    typename Feed<Row>::Part &mine = feed.parts[size_t(p)];
    if (failure.isEmpty() && !feed.stop.load(std::memory_order_relaxed)) {
        QList<Row> batch;
        batch.reserve(Rows<Row>::BlockRows);
        QElapsedTimer sinceHanded;
        bool handed = false;
        const auto hand = [&] {
            if (batch.size() < batch.capacity() / 2)
                batch.squeeze();
            {
                const QMutexLocker lock(&feed.mutex);
                mine.rows += batch.size();
                mine.blocks.append(std::exchange(batch, {}));
                if (!std::exchange(feed.woken, true) && events)
                    events->wakeUp();
            }
            batch.reserve(Rows<Row>::BlockRows);
            handed = true;
            sinceHanded.start();
        };
        const auto result = read(own, [&](Row &&row) {
            batch.append(std::move(row));
            if (batch.size() % RowsPerYield == 0 &&
                (!handed || batch.size() >= Rows<Row>::BlockRows ||
                 sinceHanded.elapsed() >= MsPerYield))
                hand();
            return !feed.stop.load(std::memory_order_relaxed);
        });
        if (!result.ok())
            failure = result.error;
        // The rest, or an empty list once when there were no rows: the window takes a short
        // list whole, once.
        if (!batch.isEmpty() || !handed)
            hand();
    }
    const QMutexLocker lock(&feed.mutex);
    mine.error = failure;
    mine.done = true;
    // A part that failed stops the others: the fill has failed.
    if (!failure.isEmpty())
        feed.stop = true;
    if (events)
        events->wakeUp();
}

// One reader's share of a fill: the next part no reader has taken, read whole, then the next,
// all in one transaction. A reader held up (another thread given its processor) holds up only
// the part it reads; the others read the rest meanwhile.
template<typename Row>
void readParts(Feed<Row> &feed, std::atomic<qsizetype> &next, const Parts<Row> &parts,
               qsizetype reader, const QSqlDatabase &own, const QString &openError,
               Snapshot *snapshot, QAbstractEventDispatcher *events)
{
    if (snapshot)
        snapshot->ready();
    const QString failure = snapshot ? snapshot->begin(own, reader, openError) : openError;
    for (qsizetype p = next++; p < parts.size(); p = next++)
        readPart(feed, p, parts.at(p), own, failure, events);
    if (snapshot)
        snapshot->end(own, reader);
}
} // namespace Detail

// Reads `parts` on threads over connections of their own to db's file and hands the rows to
// `take` as they arrive, in the parts' order; returns once the read ended, failed (the reason in
// *error) or the guard was told to stop. A stop asked before the first rows keeps the first
// screenful. A short list in one part is tried on db itself first (Expected).
template<typename Row>
Outcome run(const QSqlDatabase &db, const FillGuard &guard, const Parts<Row> &parts,
            const Take<Row> &take, QString *error, Expected expected = Expected::Long)
{
    if (expected == Expected::Short && parts.size() == 1) {
        QList<Row> rows;
        const QDeadlineTimer deadline(MsAtOnce);
        if (Detail::readAtOnce(db, deadline, [&] {
                return parts
                    .constFirst()(db,
                                  [&](Row &&row) {
                                      rows.append(std::move(row));
                                      return !deadline.hasExpired();
                                  })
                    .ok();
            })) {
            QList<QList<Row>> whole;
            whole.append(std::move(rows));
            take(std::move(whole));
            return Outcome::Complete;
        }
    }

    const Detail::Running running;
    Detail::Feed<Row> feed;
    feed.parts.resize(size_t(parts.size()));
    const qsizetype readerCount = std::min(parts.size(), readersAtOnce());
    std::optional<Detail::Snapshot> snapshot;
    if (parts.size() > 1)
        snapshot.emplace(readerCount);
    std::atomic<qsizetype> next = 0;

    // The window's thread waits in its event loop, never on a reader, so a click is answered
    // whatever the read is doing: a reader wakes it with the first screenful and at its end,
    // a timer at each turn to take what has arrived, a few large blocks, never a row at a time.
    QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance();
    std::vector<std::unique_ptr<Reader>> readers;
    for (qsizetype r = 0; r < readerCount; ++r) {
        readers.push_back(takeReader(Database::fileOf(db), typeid(Row).name()));
        readers.back()->start([&feed, &next, &parts, &snapshot, events,
                               r](const QSqlDatabase &own, const QString &openError) {
            Detail::readParts(feed, next, parts, r, own, openError, snapshot ? &*snapshot : nullptr,
                              events);
        });
    }

    Outcome outcome = Outcome::Complete;
    QString failure;
    {
        QTimer turn;
        turn.start(MsPerYield);
        // Wakes the wait for a whole list when the read runs past it.
        QTimer whole;
        whole.setSingleShot(true);
        whole.start(MsWhole);
        QElapsedTimer sinceStart;
        sinceStart.start();
        QElapsedTimer sinceTaken;
        sinceTaken.start();
        qsizetype have = 0;
        // The part whose rows come next: a part's rows are taken once every part before it has
        // ended and been taken.
        size_t current = 0;
        bool first = true;
        bool showFirst = false;
        for (bool done = false; !done;) {
            // The first block is shown, and the events turn, before a read still running that
            // ran ahead of the window by more than a block hands it the rest; a list read whole
            // by then shows in one step.
            if (std::exchange(showFirst, false)) {
                QCoreApplication::processEvents();
                if (guard.stopAsked()) {
                    outcome = Outcome::Stopped;
                    break;
                }
            }
            QList<QList<Row>> arrived;
            qsizetype count = 0;
            bool taking = false;
            {
                QMutexLocker lock(&feed.mutex);
                const auto ready = feed.ready(current);
                failure = ready.failure;
                const bool ended = ready.ended;
                const bool screenful = have + ready.rows >= RowsPerYield;
                taking = ended || (screenful && (first ? sinceStart.elapsed() >= MsWhole
                                                       : sinceTaken.elapsed() >= MsPerYield));
                if (taking && first && !ended && ready.blocks > 1 &&
                    ready.rows > Rows<Row>::BlockRows) {
                    while (feed.parts[current].blocks.isEmpty())
                        ++current;
                    auto &part = feed.parts[current];
                    arrived.append(part.blocks.takeFirst());
                    count = arrived.constFirst().size();
                    part.rows -= count;
                    showFirst = true;
                } else if (taking) {
                    for (; current < feed.parts.size(); ++current) {
                        auto &part = feed.parts[current];
                        arrived.append(std::exchange(part.blocks, {}));
                        count += std::exchange(part.rows, 0);
                        if (!part.done)
                            break;
                    }
                    done = ended;
                }
            }
            if (!taking) {
                // A stop before the first screenful waits for it, and keeps it.
                if (!first && guard.stopAsked()) {
                    outcome = Outcome::Stopped;
                    break;
                }
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                continue;
            }
            if (first && guard.stopAsked() && have + count >= RowsPerYield) {
                QList<QList<Row>> kept;
                for (QList<Row> &block : arrived) {
                    if (have + block.size() > RowsPerYield)
                        block.resize(RowsPerYield - have);
                    have += block.size();
                    kept.append(std::move(block));
                    if (have >= RowsPerYield)
                        break;
                }
                take(std::move(kept));
                outcome = Outcome::Stopped;
                break;
            }
            first = false;
            have += count;
            take(std::move(arrived));
            sinceTaken.restart();
        }
    }
    feed.stop = true;
    for (std::unique_ptr<Reader> &reader : readers) {
        reader->finish();
        giveBack(std::move(reader));
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return Outcome::Failed;
    }
    return outcome;
}

} // namespace ThreadedFill
