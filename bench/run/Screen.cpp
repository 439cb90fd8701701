/*
 * Starts Xvfb, whose screen is kept in a file, and a session bus, each reporting its display
 * number or address through a pipe. It maps that file, and a thread compares a chosen rectangle of
 * it with a copy every half millisecond, noting each change in milliseconds since the mark.
 * Watch's mutex guards the area, copy, mark and changes shared by that thread and the callers:
 * watch() picks the area (nothing is compared while it is empty), mark() restarts the clock just
 * before input, and first(), last() or changes() read the result. Input sends XTest events through
 * Xlib found at run time, and residency() counts a file's pages in memory.
 */
#include "Screen.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace Screen {

namespace {

// Starts the program with its arguments, handing it the write end of a pipe as the argument
// after `fdFlag` (or joined to it when it ends with '='); what it writes there up to the first
// line end comes back (empty: it did not start or said nothing within 10 s).
QByteArray spawnAndRead(std::vector<QByteArray> args, const char *fdFlag, pid_t &pid)
{
    // The read end stays here; the child inherits the write end and learns its number from its
    // arguments.
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const QByteArray fd = QByteArray::number(fds[1]);
    // Only the first argument equal to fdFlag is used: "-displayfd" gets the number as the next
    // argument ("-displayfd", "7"), "--print-address=" gets it appended ("--print-address=7").
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != fdFlag)
            continue;
        if (args[i].endsWith('='))
            args[i] += fd;
        else
            args.insert(args.begin() + qsizetype(i) + 1, fd);
        break;
    }
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    QByteArray said;
    if (started != 0) {
        pid = -1;
    } else {
        pollfd p{fds[0], POLLIN, 0};
        // Each poll waits up to 10 s for the next byte, so the limit runs from the last byte.
        // Reading one byte at a time takes nothing past the line end.
        while (::poll(&p, 1, 10000) > 0) {
            char c = 0;
            // End of file or an error ends the line as a line end does.
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            said += c;
        }
    }
    ::close(fds[0]);
    return said;
}

// A pid of -1, from a spawn that failed, is skipped; waitpid reaps the stopped child.
void stop(pid_t pid)
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

} // namespace

Server::Server()
{
    // The process id in the name keeps benchmarks running side by side out of each other's
    // directories.
    m_dir = QDir::tempPath() + QStringLiteral("/kordalin-bench-screen-%1").arg(::getpid());
    QDir().mkpath(m_dir);
    // The black root, no reset and no cursor drawn keep the screen still between samples (a
    // wait cursor is no answer); 24 bits a pixel are
    // kept as 32 in the file. Xvfb writes the display's number once it takes connections.
    const QByteArray number =
        spawnAndRead({"Xvfb", "-displayfd", "-screen", "0", "1280x1024x24", "-fbdir",
                      m_dir.toLocal8Bit(), "-nolisten", "tcp", "-br", "-noreset", "-nocursor"},
                     "-displayfd", m_pid);
    if (!number.isEmpty())
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
    const QByteArray bus =
        spawnAndRead({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address="},
                     "--print-address=", m_busPid);
    m_bus = QString::fromLocal8Bit(bus);
}

Server::~Server()
{
    stop(m_busPid);
    stop(m_pid);
    QDir(m_dir).removeRecursively();
}

Watch::Watch(const QString &screenFile)
{
    const int fd = ::open(screenFile.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return;
    struct stat st
    {
    };
    // Files of 100 bytes or less are not mapped: the header fields read below take the first 80
    // bytes.
    if (::fstat(fd, &st) == 0 && st.st_size > 100) {
        m_mapBytes = size_t(st.st_size);
        // MAP_SHARED, so the mapping shows what the server writes to the file later.
        m_map = ::mmap(nullptr, m_mapBytes, PROT_READ, MAP_SHARED, fd, 0);
        if (m_map == MAP_FAILED)
            m_map = nullptr;
    }
    ::close(fd);
    if (!m_map)
        return;
    // The file is an XWD image: a header of 32-bit fields, most significant byte first, then the
    // colour map, then the pixels.
    const auto field = [this](int i) {
        quint32 v = 0;
        std::memcpy(&v, static_cast<const char *>(m_map) + 4 * i, 4);
        return ntohl(v);
    };
    const quint32 header = field(0), width = field(4), height = field(5), bits = field(11),
                  stride = field(12), colours = field(19);
    // The pixels follow the header and 12 bytes per colour entry: a header of 100 bytes and 256
    // colours start them at byte 3172.
    const size_t start = size_t(header) + size_t(colours) * 12;
    // A file failing these checks is unmapped; m_pixels stays null, so ok() is false and no thread
    // starts.
    if (width == 0 || height == 0 || bits % 8 != 0 ||
        start + size_t(stride) * height > m_mapBytes) {
        ::munmap(m_map, m_mapBytes);
        m_map = nullptr;
        return;
    }
    m_width = int(width);
    m_height = int(height);
    m_stride = int(stride);
    m_bytesPerPixel = int(bits / 8);
    m_pixels = static_cast<const unsigned char *>(m_map) + start;
    // The mark is set before the thread starts, so elapsed() counts from construction until mark()
    // is first called.
    m_mark = Clock::now();
    m_thread = std::thread([this] { loop(); });
}

Watch::~Watch()
{
    // The thread is joined before the unmap because loop() reads m_pixels.
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_map)
        ::munmap(m_map, m_mapBytes);
}

void Watch::watch(const QRect &area)
{
    // An area outside the screen clips to an empty rectangle, which loop() does not compare.
    const QRect a = area.intersected(bounds());
    const std::lock_guard lock(m_mutex);
    m_area = a;
    // The copy packs rows without the screen's stride: 100×50 pixels at 4 bytes take 20,000 bytes.
    m_copy.resize(size_t(a.width()) * m_bytesPerPixel * a.height());
    for (int y = 0; y < a.height(); ++y)
        std::memcpy(m_copy.data() + size_t(y) * a.width() * m_bytesPerPixel,
                    m_pixels + size_t(a.top() + y) * m_stride + size_t(a.left()) * m_bytesPerPixel,
                    size_t(a.width()) * m_bytesPerPixel);
    // Changes seen in the old area are dropped; the mark is kept.
    m_changes.clear();
}

void Watch::mark()
{
    const std::lock_guard lock(m_mutex);
    m_changes.clear();
    m_mark = Clock::now();
}

double Watch::first() const
{
    const std::lock_guard lock(m_mutex);
    return m_changes.empty() ? -1 : m_changes.front();
}

double Watch::last() const
{
    const std::lock_guard lock(m_mutex);
    return m_changes.empty() ? -1 : m_changes.back();
}

double Watch::elapsed() const
{
    const std::lock_guard lock(m_mutex);
    return std::chrono::duration<double, std::milli>(Clock::now() - m_mark).count();
}

std::vector<double> Watch::changes() const
{
    const std::lock_guard lock(m_mutex);
    return m_changes;
}

// True when the area differs from the copy; the copy then takes what the screen shows.
bool Watch::compare()
{
    const QRect a = m_area;
    const size_t row = size_t(a.width()) * m_bytesPerPixel;
    // A large area is compared a row in a few: whatever a window paints spans many rows.
    const int step = std::max<int>(1, int(row * size_t(a.height()) / (1u << 20)));
    bool changed = false;
    for (int y = 0; y < a.height(); y += step) {
        const unsigned char *screen =
            m_pixels + size_t(a.top() + y) * m_stride + size_t(a.left()) * m_bytesPerPixel;
        unsigned char *copy = m_copy.data() + size_t(y) * row;
        if (std::memcmp(screen, copy, row) != 0) {
            // The row takes the new pixels, so one paint is noted once and the next pass compares
            // with it.
            std::memcpy(copy, screen, row);
            changed = true;
        }
    }
    return changed;
}

void Watch::loop()
{
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!m_quit.load()) {
        {
            const std::lock_guard lock(m_mutex);
            // The comparison runs under the mutex, so watch() or mark() never meets a half-updated
            // copy; callers may wait one pass.
            if (!m_area.isEmpty() && compare())
                m_changes.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - m_mark).count());
        }
        // The next look is due half a millisecond after the last deadline, not after the
        // comparison ended, so the rate does not drift with the work done.
        next.tv_nsec += 500000;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Behind (a loaded machine): the next look is half a millisecond from now.
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec))
            next = now;
    }
}

namespace {

// Xlib and XTest are looked up when the benchmark runs, so building it needs no X headers.
struct X
{
    void *(*openDisplay)(const char *) = nullptr;
    int (*closeDisplay)(void *) = nullptr;
    int (*flush)(void *) = nullptr;
    unsigned char (*keysymToKeycode)(void *, unsigned long) = nullptr;
    int (*fakeMotion)(void *, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void *, unsigned, int, unsigned long) = nullptr;
    int (*fakeKey)(void *, unsigned, int, unsigned long) = nullptr;

    X()
    {
        // If either library is missing every pointer stays null, ok() is false and Input opens no
        // display.
        void *xlib = ::dlopen("libX11.so.6", RTLD_NOW);
        void *xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
        if (!xlib || !xtst)
            return;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(::dlsym(xlib, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(::dlsym(xlib, "XCloseDisplay"));
        flush = reinterpret_cast<decltype(flush)>(::dlsym(xlib, "XFlush"));
        keysymToKeycode =
            reinterpret_cast<decltype(keysymToKeycode)>(::dlsym(xlib, "XKeysymToKeycode"));
        fakeMotion = reinterpret_cast<decltype(fakeMotion)>(::dlsym(xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<decltype(fakeButton)>(::dlsym(xtst, "XTestFakeButtonEvent"));
        fakeKey = reinterpret_cast<decltype(fakeKey)>(::dlsym(xtst, "XTestFakeKeyEvent"));
    }
    [[nodiscard]] bool ok() const
    {
        return openDisplay && closeDisplay && flush && keysymToKeycode && fakeMotion &&
               fakeButton && fakeKey;
    }
};

const X &x()
{
    // Built once, on first use; a function-local static is initialised once even across threads.
    static const X lib;
    return lib;
}

} // namespace

Input::Input(const QString &display)
{
    if (x().ok())
        m_display = x().openDisplay(display.toLocal8Bit().constData());
}

Input::~Input()
{
    if (m_display)
        x().closeDisplay(m_display);
}

bool Input::ok() const
{
    return m_display != nullptr;
}

void Input::move(QPoint at)
{
    // Screen -1 is XTest's current screen; the last argument is a delay of 0 ms.
    x().fakeMotion(m_display, -1, at.x(), at.y(), 0);
    x().flush(m_display);
}

void Input::press()
{
    // Button 1 is the left button; 1 presses, 0 releases.
    x().fakeButton(m_display, 1, 1, 0);
    x().flush(m_display);
}

void Input::release()
{
    x().fakeButton(m_display, 1, 0, 0);
    x().flush(m_display);
}

void Input::click()
{
    // Press and release go out together in one flush.
    x().fakeButton(m_display, 1, 1, 0);
    x().fakeButton(m_display, 1, 0, 0);
    x().flush(m_display);
}

void Input::key(unsigned long keysym)
{
    const unsigned code = x().keysymToKeycode(m_display, keysym);
    x().fakeKey(m_display, code, 1, 0);
    x().fakeKey(m_display, code, 0, 0);
    x().flush(m_display);
}

Residency residency(const QString &file)
{
    Residency r;
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return r;
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const long page = ::sysconf(_SC_PAGESIZE);
        void *map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            // The size is rounded up to whole pages: 10,000 bytes with 4096-byte pages make 3.
            r.pages = (st.st_size + page - 1) / page;
            std::vector<unsigned char> in(size_t(r.pages));
            // The low bit of each mincore byte is set when that page is resident; if mincore
            // fails, pages is still set and resident stays 0.
            if (::mincore(map, size_t(st.st_size), in.data()) == 0)
                for (unsigned char c : in)
                    r.resident += c & 1;
            ::munmap(map, size_t(st.st_size));
        }
    }
    ::close(fd);
    // A file that cannot be opened, or is empty, gives zero for both counts.
    return r;
}

} // namespace Screen
