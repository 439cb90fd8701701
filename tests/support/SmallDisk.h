#pragma once

#include <QString>

// A real, small file system (tmpfs) mounted on a folder for one test, so a write meets a full
// disk the way it does on a user's machine: partly written, then refused. Mounting needs root;
// where it is not allowed, skipReason() says why and the test skips.
class SmallDisk
{
public:
    // Mounts `kib` KiB on `folder` (created when missing).
    SmallDisk(const QString &folder, int kib);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Empty when mounted; otherwise why not.
    [[nodiscard]] const QString &skipReason() const { return m_skip; }
    [[nodiscard]] const QString &folder() const { return m_folder; }
    // Fills the disk with a filler file until only about `bytes` are free; false on failure.
    [[nodiscard]] bool leaveFree(qint64 bytes);
    // Removes the filler.
    void makeRoom();
    [[nodiscard]] qint64 freeBytes() const;

private:
    QString m_folder;
    QString m_skip;
    bool m_mounted = false;
};
