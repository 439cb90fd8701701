#include "data/SharedMap.h"

#include "platform/FileMap.h"

#include <QFile>
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace SharedMap {

namespace {

// One map of a file serves any size the engine maps: it maps at most its own limit, under 2 GB.
constexpr qint64 Reserve = qint64(1) << 31;
// As the engine's own map: a page is handed out only with this much of the file after it (a
// damaged page may be read a little past its end).
constexpr qint64 EofRoom = 256;

struct Shared
{
    FileMap::Mapped map;
    // The connections that take pages from it.
    int users = 0;
    // The file's pages held in memory are being entered in it, then read once (enterBeside).
    bool entering = false;
    // They have been entered, once; their first read may still be under way.
    bool entered = false;
};

// Whether maps have the pages held in memory entered (enterCached); with the maps' lock.
bool entersCached = false;

// Never destroyed: a connection may close while the program's statics go at its exit.
std::mutex &mapsMutex()
{
    static auto *m = new std::mutex;
    return *m;
}

// The holds on the entering (EnteringHeld), and its wait for them to go. Never destroyed: the
// entering may wait while the program's statics go at its exit.
struct Holds
{
    std::mutex mutex;
    std::condition_variable gone;
    int count = 0;
};

Holds &holds()
{
    static auto *h = new Holds;
    return *h;
}

void waitWhileHeld()
{
    Holds &h = holds();
    std::unique_lock lock(h.mutex);
    h.gone.wait(lock, [&h] { return h.count == 0; });
}

std::map<FileMap::Id, Shared> &maps()
{
    static auto *m = new std::map<FileMap::Id, Shared>;
    return *m;
}

// The engine's own layer, and this one over it.
sqlite3_vfs *engine = nullptr;
sqlite3_vfs layer;

// A file as the engine sees it: this layer's part, then the engine's own file.
struct File
{
    sqlite3_file base;
    bool database = false;
    QByteArray path;
    // The file could not be shared: the engine maps it itself.
    bool ownMap = false;
    // The shared map this file takes pages from, once it has taken one.
    std::optional<FileMap::Id> id;
    const char *mapped = nullptr;
    // The engine's map limit for the file, and the file's size as last learned (-1: ask).
    qint64 limit = 0;
    qint64 known = -1;
    // Pages handed out and not yet given back.
    int out = 0;
};

constexpr size_t EngineFileAt = (sizeof(File) + 7) & ~size_t(7);

File *fileOf(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

sqlite3_file *engineFile(sqlite3_file *f)
{
    return reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + EngineFileAt);
}

const sqlite3_io_methods &own(sqlite3_file *f)
{
    return *engineFile(f)->pMethods;
}

// Whether the file at the path is the one the engine has open (not moved away or replaced).
bool stillThere(sqlite3_file *f)
{
    int moved = 1;
    return own(f).xFileControl(engineFile(f), SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved == 0;
}

// Undoes the map once nothing uses it. With the maps' lock held.
void undoUnused(std::map<FileMap::Id, Shared>::iterator found)
{
    if (found->second.users == 0 && !found->second.entering) {
        FileMap::unmap(found->second.map);
        maps().erase(found);
    }
}

// The map gets the pages the system holds of its file entered on another thread, which keeps
// the map meanwhile (the first open of the contacts list after start-up faulted some 2,900
// times, over a quarter of its read), and then each of them read once (that first open 0.88–1.01
// times its statements against 1.33–1.70 without). The reading takes several times as long as
// the entering, so a list opened meanwhile finds the pages entered.
// With the maps' lock held.
void enterBeside(std::map<FileMap::Id, Shared>::iterator found)
{
    found->second.entering = true;
    std::thread([id = found->first, map = found->second.map] {
        FileMap::enterCached(map, waitWhileHeld);
        {
            const std::lock_guard lock(mapsMutex());
            if (const auto it = maps().find(id); it != maps().end())
                it->second.entered = true;
        }
        FileMap::touchCached(map, waitWhileHeld);
        const std::lock_guard lock(mapsMutex());
        if (const auto it = maps().find(id); it != maps().end()) {
            it->second.entering = false;
            undoUnused(it);
        }
    }).detach();
}

// Takes the file's shared map, mapping it when nobody has; false when the file at the path
// cannot be made sure to be the connection's own.
bool take(sqlite3_file *f)
{
    File *file = fileOf(f);
    const std::lock_guard lock(mapsMutex());
    const std::optional<FileMap::Id> now = FileMap::idOf(file->path);
    if (!now)
        return false;
    auto found = maps().find(*now);
    std::optional<FileMap::Mapped> fresh;
    if (found == maps().end()) {
        fresh = FileMap::map(file->path, size_t(Reserve));
        if (fresh && fresh->id != *now) {
            FileMap::unmap(*fresh);
            fresh.reset();
        }
        if (!fresh)
            return false;
    }
    // The path named the map's file before and after the engine's file was found at it.
    if (!stillThere(f) || FileMap::idOf(file->path) != now) {
        if (fresh)
            FileMap::unmap(*fresh);
        return false;
    }
    if (fresh) {
        found = maps().emplace(*now, Shared{*fresh}).first;
        if (entersCached)
            enterBeside(found);
    }
    ++found->second.users;
    file->id = now;
    file->mapped = found->second.map.base;
    file->known = -1;
    return true;
}

void letGo(File *file)
{
    if (!file->id)
        return;
    const std::lock_guard lock(mapsMutex());
    const auto found = maps().find(*file->id);
    if (found != maps().end()) {
        --found->second.users;
        undoUnused(found);
    }
    file->id.reset();
    file->mapped = nullptr;
}

int closeFile(sqlite3_file *f)
{
    File *file = fileOf(f);
    letGo(file);
    const int rc = own(f).xClose(engineFile(f));
    file->~File();
    return rc;
}

int readFile(sqlite3_file *f, void *to, int amount, sqlite3_int64 offset)
{
    return own(f).xRead(engineFile(f), to, amount, offset);
}

int writeFile(sqlite3_file *f, const void *from, int amount, sqlite3_int64 offset)
{
    return own(f).xWrite(engineFile(f), from, amount, offset);
}

int truncateFile(sqlite3_file *f, sqlite3_int64 size)
{
    const int rc = own(f).xTruncate(engineFile(f), size);
    File *file = fileOf(f);
    if (rc == SQLITE_OK && file->known > size)
        file->known = size;
    return rc;
}

int syncFile(sqlite3_file *f, int flags)
{
    return own(f).xSync(engineFile(f), flags);
}

int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return own(f).xFileSize(engineFile(f), size);
}

int lockFile(sqlite3_file *f, int level)
{
    return own(f).xLock(engineFile(f), level);
}

int unlockFile(sqlite3_file *f, int level)
{
    return own(f).xUnlock(engineFile(f), level);
}

int checkReservedLock(sqlite3_file *f, int *out)
{
    return own(f).xCheckReservedLock(engineFile(f), out);
}

int fileControl(sqlite3_file *f, int op, void *arg)
{
    const int rc = own(f).xFileControl(engineFile(f), op, arg);
    File *file = fileOf(f);
    if (op == SQLITE_FCNTL_MMAP_SIZE && rc == SQLITE_OK && file->database) {
        // A negative limit only reads the limit the engine's file now holds.
        sqlite3_int64 limit = -1;
        own(f).xFileControl(engineFile(f), SQLITE_FCNTL_MMAP_SIZE, &limit);
        file->limit = limit;
        // No map at all: the file is let go, so its pages can leave memory (a cold start).
        if (limit <= 0 && file->out == 0)
            letGo(file);
    }
    return rc;
}

int sectorSize(sqlite3_file *f)
{
    return own(f).xSectorSize(engineFile(f));
}

int deviceCharacteristics(sqlite3_file *f)
{
    return own(f).xDeviceCharacteristics(engineFile(f));
}

int shmMap(sqlite3_file *f, int region, int size, int extend, void volatile **pp)
{
    return own(f).xShmMap(engineFile(f), region, size, extend, pp);
}

int shmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return own(f).xShmLock(engineFile(f), offset, n, flags);
}

void shmBarrier(sqlite3_file *f)
{
    own(f).xShmBarrier(engineFile(f));
}

int shmUnmap(sqlite3_file *f, int deleteFlag)
{
    return own(f).xShmUnmap(engineFile(f), deleteFlag);
}

int fetchPage(sqlite3_file *f, sqlite3_int64 offset, int amount, void **pp)
{
    *pp = nullptr;
    File *file = fileOf(f);
    if (!file->database || file->ownMap)
        return own(f).xFetch(engineFile(f), offset, amount, pp);
    if (file->limit <= 0)
        return SQLITE_OK;
    if (!file->mapped && !take(f)) {
        file->ownMap = true;
        return own(f).xFetch(engineFile(f), offset, amount, pp);
    }
    const qint64 end = offset + amount + EofRoom;
    // The file may have grown since: its size now. It cannot shrink while the engine reads
    // (that takes every other connection's lock away), and the engine tells of a change it
    // found since its last read (unfetch) and of a cut it made itself (truncate).
    if (end > file->known) {
        sqlite3_int64 size = 0;
        if (own(f).xFileSize(engineFile(f), &size) == SQLITE_OK)
            file->known = size;
    }
    if (end <= std::min({file->known, file->limit, Reserve})) {
        *pp = const_cast<char *>(file->mapped) + offset;
        ++file->out;
    }
    return SQLITE_OK;
}

int unfetchPage(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    File *file = fileOf(f);
    const auto *p = static_cast<const char *>(page);
    if (p && file->mapped && p >= file->mapped && p < file->mapped + Reserve) {
        --file->out;
        return SQLITE_OK;
    }
    // No page: the engine drops its map, having found the file changed.
    if (!p)
        file->known = -1;
    return own(f).xUnfetch(engineFile(f), offset, page);
}

const sqlite3_io_methods methods = {3,
                                    closeFile,
                                    readFile,
                                    writeFile,
                                    truncateFile,
                                    syncFile,
                                    fileSize,
                                    lockFile,
                                    unlockFile,
                                    checkReservedLock,
                                    fileControl,
                                    sectorSize,
                                    deviceCharacteristics,
                                    shmMap,
                                    shmLock,
                                    shmBarrier,
                                    shmUnmap,
                                    fetchPage,
                                    unfetchPage};

int openFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = new (f) File;
    sqlite3_file *inner = engineFile(f);
    inner->pMethods = nullptr;
    const int rc = engine->xOpen(engine, name, inner, flags, outFlags);
    // The engine closes a file whose open failed only when it has methods.
    if (!inner->pMethods || inner->pMethods->iVersion < 3) {
        if (inner->pMethods)
            inner->pMethods->xClose(inner);
        file->~File();
        f->pMethods = nullptr;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    file->base.pMethods = &methods;
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        file->database = true;
        file->path = QByteArray(name);
    }
    return rc;
}

int deleteFile(sqlite3_vfs *, const char *name, int syncDir)
{
    return engine->xDelete(engine, name, syncDir);
}

int accessFile(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return engine->xAccess(engine, name, flags, out);
}

int fullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return engine->xFullPathname(engine, name, size, out);
}

void *dlOpen(sqlite3_vfs *, const char *name)
{
    return engine->xDlOpen(engine, name);
}

void dlError(sqlite3_vfs *, int size, char *out)
{
    engine->xDlError(engine, size, out);
}

void (*dlSym(sqlite3_vfs *, void *library, const char *symbol))()
{
    return engine->xDlSym(engine, library, symbol);
}

void dlClose(sqlite3_vfs *, void *library)
{
    engine->xDlClose(engine, library);
}

int randomness(sqlite3_vfs *, int size, char *out)
{
    return engine->xRandomness(engine, size, out);
}

int sleepFor(sqlite3_vfs *, int microseconds)
{
    return engine->xSleep(engine, microseconds);
}

int currentTime(sqlite3_vfs *, double *now)
{
    return engine->xCurrentTime(engine, now);
}

int lastError(sqlite3_vfs *, int size, char *out)
{
    return engine->xGetLastError(engine, size, out);
}

int currentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    return engine->xCurrentTimeInt64(engine, now);
}

int setSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr call)
{
    return engine->xSetSystemCall(engine, name, call);
}

sqlite3_syscall_ptr getSystemCall(sqlite3_vfs *, const char *name)
{
    return engine->xGetSystemCall(engine, name);
}

const char *nextSystemCall(sqlite3_vfs *, const char *name)
{
    return engine->xNextSystemCall(engine, name);
}

} // namespace

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        engine = sqlite3_vfs_find(nullptr);
        // The engine's own layer on Linux is of the third version; any other stays as it is.
        if (!engine || engine->iVersion < 3)
            return;
        layer = sqlite3_vfs{3,
                            int(EngineFileAt) + engine->szOsFile,
                            engine->mxPathname,
                            nullptr,
                            "kordalin",
                            nullptr,
                            openFile,
                            deleteFile,
                            accessFile,
                            fullPathname,
                            dlOpen,
                            dlError,
                            dlSym,
                            dlClose,
                            randomness,
                            sleepFor,
                            currentTime,
                            lastError,
                            currentTimeInt64,
                            setSystemCall,
                            getSystemCall,
                            nextSystemCall};
        sqlite3_vfs_register(&layer, 1);
    });
}

void enterCached()
{
    const std::lock_guard lock(mapsMutex());
    if (std::exchange(entersCached, true))
        return;
    for (auto it = maps().begin(); it != maps().end(); ++it)
        enterBeside(it);
}

EnteringHeld::EnteringHeld()
{
    const std::lock_guard lock(holds().mutex);
    ++holds().count;
}

EnteringHeld::~EnteringHeld()
{
    Holds &h = holds();
    const std::lock_guard lock(h.mutex);
    if (--h.count == 0)
        h.gone.notify_all();
}

namespace {

// The map of the file at that path, if any, with the maps' lock held.
template<typename Read> auto withMapOf(const QString &file, Read read) -> decltype(read(nullptr))
{
    const std::optional<FileMap::Id> id = FileMap::idOf(QFile::encodeName(file));
    const std::lock_guard lock(mapsMutex());
    const auto found = id ? maps().find(*id) : maps().end();
    return read(found == maps().end() ? nullptr : &found->second);
}

} // namespace

int sharers(const QString &file)
{
    return withMapOf(file, [](const Shared *s) { return s ? s->users : 0; });
}

bool entered(const QString &file)
{
    return withMapOf(file, [](const Shared *s) { return s && s->entered; });
}

} // namespace SharedMap
