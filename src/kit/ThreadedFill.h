#pragma once

#include "data/Database.h"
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
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class QWidget;

// The one way a long list fills: its rows are read on a thread of their own over a connection
// of their own to the same file (both kept for the next fill), and the window takes what has
// arrived in chunks, yielding to events in between. The first screenful shows at once, the window
// repaints and its stop, close and refill are heard between chunks, and the file's read lock lasts
// the read alone (never a menu or a message box left open meanwhile). Example:
// src/printing/frmList.cpp.
namespace ThreadedFill {

// The window takes what arrived and yields to events every MsPerYield milliseconds, once it
// holds a screenful of RowsPerYield rows; a shorter list is taken whole, once.
inline constexpr int RowsPerYield = 64;
inline constexpr int MsPerYield = 40;

enum class Outcome { Complete, Stopped, Failed };

// A connection of its own to a file, for the thread that makes it; closed when it goes.
class OwnConnection
{
public:
    explicit OwnConnection(const QString &file);
    ~OwnConnection();
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    [[nodiscard]] QSqlDatabase db() const;
    // Why it could not open; empty when open.
    [[nodiscard]] const QString &error() const { return m_error; }

private:
    QString m_name;
    QString m_error;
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
    // Runs job on the reading thread; returns at once.
    void start(Job job);
    // Waits until the job has ended.
    void finish();

private:
    void loop();

    QString m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Job m_job;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};

// An idle reader of that file, or a new one; give it back once its fill has ended.
[[nodiscard]] std::unique_ptr<Reader> takeReader(const QString &file);
void giveBack(std::unique_ptr<Reader> reader);
// Every kept reader closes its connection on its own thread (before the application goes).
void closeIdle();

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

// The rows a window keeps from a long fill, in blocks of a fixed number of rows: the list grows
// without ever moving what it holds (no second copy of a large array while it fills), and each
// block is a whole allocation of its own, given back to the system when the rows go.
template<typename Row> class Rows
{
public:
    static constexpr qsizetype BlockRows = 4096;

    void append(QList<Row> &&arrived)
    {
        for (Row &row : arrived) {
            if (m_blocks.isEmpty() || m_blocks.constLast().size() == BlockRows) {
                m_blocks.append(QList<Row>());
                m_blocks.last().reserve(BlockRows);
            }
            m_blocks.last().append(std::move(row));
        }
        m_size += arrived.size();
        arrived.clear();
    }
    [[nodiscard]] qsizetype size() const { return m_size; }
    [[nodiscard]] bool isEmpty() const { return m_size == 0; }
    [[nodiscard]] const Row &at(qsizetype i) const
    {
        return m_blocks.at(i / BlockRows).at(i % BlockRows);
    }
    [[nodiscard]] const Row &constLast() const { return m_blocks.constLast().constLast(); }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

private:
    QList<QList<Row>> m_blocks;
    qsizetype m_size = 0;
};

// After a fill: closes the window or fills again when that was asked while it ran.
void follow(FillGuard &guard, QWidget *window, const std::function<void()> &refill);

// Each row read; false stops the read.
template<typename Row> using Each = std::function<bool(Row &&)>;
// A store's read of every row, handed over one by one.
template<typename Row>
using Read = std::function<Store::Result<Store::Done>(const QSqlDatabase &, const Each<Row> &)>;
// The window's share of arrived rows, on the window's thread.
template<typename Row> using Take = std::function<void(QList<Row> &&)>;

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
        QList<Row> rows;
        bool done = false;
        bool woken = false;
        QString error;
        std::atomic<bool> stop = false;
    } feed;

    // The window's thread waits in its event loop, never on the reader, so a click is answered
    // whatever the read is doing: the reader wakes it with the first screenful and at the end,
    // a timer at each turn to take what has arrived.
    QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance();
    std::unique_ptr<Reader> reader = takeReader(Database::fileOf(db));
    reader->start([&feed, &read, events](const QSqlDatabase &own, const QString &openError) {
        QString failure = openError;
        if (failure.isEmpty()) {
            QList<Row> batch;
            const auto result = read(own, [&feed, &batch, events](Row &&row) {
                batch.append(std::move(row));
                if (batch.size() < RowsPerYield)
                    return true;
                const QMutexLocker lock(&feed.mutex);
                feed.rows.append(std::move(batch));
                batch.clear();
                if (!std::exchange(feed.woken, true) && events)
                    events->wakeUp();
                return !feed.stop.load();
            });
            if (!result.ok())
                failure = result.error;
            const QMutexLocker lock(&feed.mutex);
            feed.rows.append(std::move(batch));
        }
        const QMutexLocker lock(&feed.mutex);
        feed.error = failure;
        feed.done = true;
        if (events)
            events->wakeUp();
    });

    Outcome outcome = Outcome::Complete;
    QString failure;
    {
        QTimer turn;
        turn.start(MsPerYield);
        QElapsedTimer sinceTaken;
        sinceTaken.start();
        qsizetype have = 0;
        bool first = true;
        for (bool done = false; !done;) {
            QList<Row> arrived;
            bool taking = false;
            {
                QMutexLocker lock(&feed.mutex);
                const bool screenful = have + feed.rows.size() >= RowsPerYield;
                taking = feed.done || (screenful && (first || sinceTaken.elapsed() >= MsPerYield));
                if (taking) {
                    arrived = std::exchange(feed.rows, {});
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
            if (first && guard.stopAsked() && have + arrived.size() >= RowsPerYield) {
                arrived.resize(RowsPerYield - have);
                take(std::move(arrived));
                outcome = Outcome::Stopped;
                break;
            }
            first = false;
            have += arrived.size();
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
