#pragma once

#include "data/Database.h"
#include "data/OwnConnection.h"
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
#include <thread>
#include <typeinfo>
#include <utility>

class QWidget;

// The one way a long list fills: its rows are read on a thread of their own over a connection
// of their own to the same file (both kept for the next fill), and the window takes what has
// arrived in chunks, yielding to events in between. A list read within MsWhole shows whole in one
// paint, a longer one its first screenful then; the window repaints and its stop, close and refill
// are heard between chunks, and the file's read lock lasts the read alone (never a menu or a
// message box left open meanwhile). Example: src/printing/frmList.cpp.
namespace ThreadedFill {

// The window takes what arrived and yields to events every MsPerYield milliseconds, once it
// holds a screenful of RowsPerYield rows; a shorter list is taken whole, once. A list read
// whole within MsWhole is taken whole too, so it is laid out and painted once; a longer read
// shows its first screenful then.
inline constexpr int RowsPerYield = 64;
inline constexpr int MsPerYield = 40;
inline constexpr int MsWhole = 25;

enum class Outcome { Complete, Stopped, Failed };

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
// first, since its map already holds those pages (a large file's rows read through a map that
// has not touched them take a page fault a page).
[[nodiscard]] std::unique_ptr<Reader> takeReader(const QString &file, const char *reads);
void giveBack(std::unique_ptr<Reader> reader);
// Every kept reader closes its connection on its own thread (before the application goes).
void closeIdle();

// How many fills are under way on the window's thread (run() has not returned): work kept for
// an idle moment waits for them.
[[nodiscard]] int fillsRunning();
namespace Detail {
// Counts one fill for fillsRunning() while it lives.
struct Running
{
    Running();
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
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

// Reads with `read` on a thread over a connection of its own to db's file and hands the rows to
// `take` as they arrive; returns once the read ended, failed (the reason in *error) or the
// guard was told to stop. A stop asked before the first rows keeps the first screenful.
template<typename Row>
Outcome run(const QSqlDatabase &db, const FillGuard &guard, const Read<Row> &read,
            const Take<Row> &take, QString *error)
{
    struct Feed
    {
        QMutex mutex;
        // Whole blocks, each handed to the window as it came.
        QList<QList<Row>> blocks;
        qsizetype rows = 0;
        bool done = false;
        bool woken = false;
        QString error;
        std::atomic<bool> stop = false;
    } feed;

    // The window's thread waits in its event loop, never on the reader, so a click is answered
    // whatever the read is doing: the reader wakes it with the first screenful and at the end,
    // a timer at each turn to take what has arrived. The reader hands over the first screenful
    // at once and then whole blocks, or what it has at each turn, so the window takes a few large
    // blocks, never a row at a time.
    QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance();
    std::unique_ptr<Reader> reader = takeReader(Database::fileOf(db), typeid(Row).name());
    reader->start([&feed, &read, events](const QSqlDatabase &own, const QString &openError) {
        QString failure = openError;
        if (failure.isEmpty()) {
            // Each block is allocated once at its full size, never grown row by row (a copy
            // of every row at each growth), and cut to what it holds when handed over short.
            QList<Row> batch;
            batch.reserve(Rows<Row>::BlockRows);
            QElapsedTimer sinceHanded;
            bool handed = false;
            const auto hand = [&] {
                if (batch.size() < batch.capacity() / 2)
                    batch.squeeze();
                {
                    const QMutexLocker lock(&feed.mutex);
                    feed.rows += batch.size();
                    feed.blocks.append(std::exchange(batch, {}));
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
            // The rest, or an empty list once when there were no rows: the window takes a
            // short list whole, once.
            if (!batch.isEmpty() || !handed)
                hand();
        }
        const QMutexLocker lock(&feed.mutex);
        feed.error = failure;
        feed.done = true;
        if (events)
            events->wakeUp();
    });

    Outcome outcome = Outcome::Complete;
    QString failure;
    const Detail::Running running;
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
                const bool screenful = have + feed.rows >= RowsPerYield;
                taking = feed.done || (screenful && (first ? sinceStart.elapsed() >= MsWhole
                                                           : sinceTaken.elapsed() >= MsPerYield));
                if (taking && first && !feed.done && feed.blocks.size() > 1 &&
                    feed.rows > Rows<Row>::BlockRows) {
                    arrived.append(feed.blocks.takeFirst());
                    count = arrived.constFirst().size();
                    feed.rows -= count;
                    showFirst = true;
                } else if (taking) {
                    arrived = std::exchange(feed.blocks, {});
                    count = std::exchange(feed.rows, 0);
                    done = feed.done;
                    failure = feed.error;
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
    reader->finish();
    giveBack(std::move(reader));
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return Outcome::Failed;
    }
    return outcome;
}

} // namespace ThreadedFill
