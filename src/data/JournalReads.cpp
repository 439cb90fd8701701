#include "data/JournalReads.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// A rollback reads its journal back three small reads a page (number, page, checksum): some
// 75,000 calls for the import of a hundred thousand cards, half of a Cancel's time. Read in
// blocks of this size instead.
constexpr int BlockBytes = 1 << 20;

// A journal open through this layer: the engine's own file follows it in the same memory.
struct JournalFile
{
    sqlite3_file base;
    sqlite3_file *own;
    unsigned char *block;
    sqlite3_int64 blockAt;
    int blockLength;
};

constexpr std::size_t OwnOffset = (sizeof(JournalFile) + 15) / 16 * 16;

sqlite3_vfs g_layer;
sqlite3_vfs *g_under = nullptr;

JournalFile *journal(sqlite3_file *f)
{
    return reinterpret_cast<JournalFile *>(f);
}

const sqlite3_io_methods *ownMethods(sqlite3_file *f)
{
    return journal(f)->own->pMethods;
}

int closeJournal(sqlite3_file *f)
{
    JournalFile *j = journal(f);
    sqlite3_free(j->block);
    j->block = nullptr;
    return j->own->pMethods->xClose(j->own);
}

int readJournal(sqlite3_file *f, void *out, int amount, sqlite3_int64 at)
{
    JournalFile *j = journal(f);
    sqlite3_file *own = j->own;
    const bool held =
        j->blockLength > 0 && at >= j->blockAt && at + amount <= j->blockAt + j->blockLength;
    if (!held) {
        sqlite3_int64 size = 0;
        // A read past the end, or larger than a block, goes to the file as asked: the engine's
        // own answer to a short read (zeros and SQLITE_IOERR_SHORT_READ) stands.
        if (amount > BlockBytes || own->pMethods->xFileSize(own, &size) != SQLITE_OK ||
            at + amount > size)
            return own->pMethods->xRead(own, out, amount, at);
        if (!j->block)
            j->block = static_cast<unsigned char *>(sqlite3_malloc(BlockBytes));
        const int length = int(std::min<sqlite3_int64>(BlockBytes, size - at));
        if (!j->block || own->pMethods->xRead(own, j->block, length, at) != SQLITE_OK) {
            j->blockLength = 0;
            return own->pMethods->xRead(own, out, amount, at);
        }
        j->blockAt = at;
        j->blockLength = length;
    }
    std::memcpy(out, j->block + (at - j->blockAt), std::size_t(amount));
    return SQLITE_OK;
}

// Only this connection writes its journal; a write or a truncation makes what is held stale.
int writeJournal(sqlite3_file *f, const void *data, int amount, sqlite3_int64 at)
{
    journal(f)->blockLength = 0;
    return ownMethods(f)->xWrite(journal(f)->own, data, amount, at);
}

int truncateJournal(sqlite3_file *f, sqlite3_int64 size)
{
    journal(f)->blockLength = 0;
    return ownMethods(f)->xTruncate(journal(f)->own, size);
}

int syncJournal(sqlite3_file *f, int flags)
{
    return ownMethods(f)->xSync(journal(f)->own, flags);
}

int journalSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return ownMethods(f)->xFileSize(journal(f)->own, size);
}

int lockJournal(sqlite3_file *f, int level)
{
    return ownMethods(f)->xLock(journal(f)->own, level);
}

int unlockJournal(sqlite3_file *f, int level)
{
    return ownMethods(f)->xUnlock(journal(f)->own, level);
}

int journalReserved(sqlite3_file *f, int *out)
{
    return ownMethods(f)->xCheckReservedLock(journal(f)->own, out);
}

int journalControl(sqlite3_file *f, int op, void *arg)
{
    return ownMethods(f)->xFileControl(journal(f)->own, op, arg);
}

int journalSectorSize(sqlite3_file *f)
{
    return ownMethods(f)->xSectorSize(journal(f)->own);
}

int journalCharacteristics(sqlite3_file *f)
{
    return ownMethods(f)->xDeviceCharacteristics(journal(f)->own);
}

// Version 1: a journal is never shared-memory mapped nor fetched in place.
const sqlite3_io_methods JournalMethods = {1,
                                           closeJournal,
                                           readJournal,
                                           writeJournal,
                                           truncateJournal,
                                           syncJournal,
                                           journalSize,
                                           lockJournal,
                                           unlockJournal,
                                           journalReserved,
                                           journalControl,
                                           journalSectorSize,
                                           journalCharacteristics,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr};

int openFile(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    // Every other file is the engine's own, opened in place: nothing comes between.
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL))
        return g_under->xOpen(g_under, name, f, flags, outFlags);
    JournalFile *j = journal(f);
    std::memset(j, 0, sizeof *j);
    j->own = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + OwnOffset);
    const int rc = g_under->xOpen(g_under, name, j->own, flags, outFlags);
    if (rc == SQLITE_OK && j->own->pMethods)
        j->base.pMethods = &JournalMethods;
    else if (j->own->pMethods)
        j->own->pMethods->xClose(j->own);
    return rc;
}

} // namespace

namespace Database {

const char *journalReadsVfs()
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        g_under = sqlite3_vfs_find(nullptr);
        if (!g_under || g_under->iVersion < 1)
            return;
        g_layer = *g_under;
        g_layer.zName = "kordalin-journal";
        g_layer.szOsFile = int(OwnOffset) + g_under->szOsFile;
        g_layer.xOpen = openFile;
        g_layer.pNext = nullptr;
        registered = sqlite3_vfs_register(&g_layer, 0) == SQLITE_OK;
    });
    return registered ? g_layer.zName : nullptr;
}

} // namespace Database
