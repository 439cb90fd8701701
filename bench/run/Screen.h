#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

// A real X server for the benchmark, watched from outside: a figure runs from the input event
// sent to the server to the pixels of the screen changing, so the X connection, the window's
// mapping and the program's own repaint timing all count.
namespace Screen {

// Xvfb with its screen kept in a file (-fbdir), on a display it picks itself, and a session bus
// as a desktop has one (without it, Qt's first look for the bus starts dbus-launch and waits for
// it); stopped when it goes. Empty display() when it did not start (apt-get install xvfb).
class Server
{
public:
    Server();
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    [[nodiscard]] const QString &display() const { return m_display; }
    [[nodiscard]] QString screenFile() const { return m_dir + QStringLiteral("/Xvfb_screen0"); }
    // The session bus's address; empty without dbus-daemon.
    [[nodiscard]] const QString &bus() const { return m_bus; }

private:
    QString m_dir;
    QString m_display;
    QString m_bus;
    pid_t m_pid = -1;
    pid_t m_busPid = -1;
};

// The screen file mapped and compared with a copy every half millisecond on a thread of its own.
class Watch
{
public:
    explicit Watch(const QString &screenFile);
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    [[nodiscard]] bool ok() const { return m_pixels != nullptr; }
    [[nodiscard]] QRect bounds() const { return {0, 0, m_width, m_height}; }
    // From now on, compares the rectangle (screen coordinates) with what it shows now.
    void watch(const QRect &area);
    // The moment the times count from: just before the input is sent.
    void mark();
    // Milliseconds from the mark to the first and to the latest change seen; -1 for none.
    [[nodiscard]] double first() const;
    [[nodiscard]] double last() const;
    // Since the mark, in milliseconds.
    [[nodiscard]] double elapsed() const;
    // Every change since the mark, in milliseconds.
    [[nodiscard]] std::vector<double> changes() const;

private:
    using Clock = std::chrono::steady_clock;
    void loop();
    bool compare();

    const unsigned char *m_pixels = nullptr;
    void *m_map = nullptr;
    size_t m_mapBytes = 0;
    int m_width = 0, m_height = 0, m_stride = 0, m_bytesPerPixel = 4;

    mutable std::mutex m_mutex;
    QRect m_area;
    std::vector<unsigned char> m_copy;
    Clock::time_point m_mark;
    std::vector<double> m_changes;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

// Input through the XTest extension on a connection of its own, as a device would send it.
class Input
{
public:
    explicit Input(const QString &display);
    ~Input();
    Input(const Input &) = delete;
    Input &operator=(const Input &) = delete;

    [[nodiscard]] bool ok() const;
    void move(QPoint at);
    // Press and release of the left button where the pointer is.
    void click();
    void press();
    void release();
    // A key by its X keysym (0xff0d: Return).
    void key(unsigned long keysym);

private:
    void *m_display = nullptr;
};

// Pages of the file held in memory, and its pages, through mincore.
struct Residency
{
    qint64 resident = 0, pages = 0;
};
[[nodiscard]] Residency residency(const QString &file);

} // namespace Screen
