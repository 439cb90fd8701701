#pragma once

#include <QString>

// A mark on a file that every copy of the program can see and no other program uses: a lock
// of the open file (not of the process) on one byte far past any data, so SQLite's own locks
// on the same file never meet it. Reading the file is right enough to hold it shared; holding
// it alone needs the right to write. A copy that runs without its folder's lock holds its data
// file's mark shared for as long as it runs; maintenance holds it alone, so neither can start
// under the other.
class FileMark
{
public:
    explicit FileMark(QString path);
    ~FileMark();
    FileMark(const FileMark &) = delete;
    FileMark &operator=(const FileMark &) = delete;

    // Shared, without waiting; false while somebody holds it alone (or the file cannot be read).
    [[nodiscard]] bool share();
    // Alone, without waiting; false while anybody else holds it. A file this user may only read
    // cannot be held alone: then true when nobody else holds it.
    [[nodiscard]] bool takeAlone();
    void release();

private:
    QString m_path;
    int m_fd = -1;
};
