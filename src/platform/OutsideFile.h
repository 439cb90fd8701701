#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QFile;

// The one way the program opens a file that comes from outside it (a contacts folder, a picture,
// a document the user picks): opened without blocking, then checked to be a regular file before
// a byte is read. A FIFO opened for reading would wait for a writer for ever, and a device may
// never end; both, and a folder, are refused at once with a Greek reason that names what the
// path is. A symbolic link to a regular file is followed and read as that file.
//
//   const OutsideFile::Bytes got = OutsideFile::read(path, MaxSize);
//   if (!got.why.isEmpty()) { say path + ": " + got.why; skip it }
//
// A reader that reads the file itself (an image reader, a parser of its own) takes an open QFile
// from open() instead. Safe on any thread.
namespace OutsideFile {

struct Bytes
{
    QByteArray bytes;
    // Empty when the file was read whole; otherwise the Greek reason, and bytes is empty.
    QString why;
};

// The file's bytes, at most `maxSize` of them: a longer file is refused ("είναι πολύ μεγάλο")
// unread.
[[nodiscard]] Bytes read(const QString &path, qint64 maxSize);

// The same for a path given by its bytes (a name the file system's encoding does not give back
// whole, see below).
[[nodiscard]] Bytes read(const QByteArray &nativePath, qint64 maxSize);

// The entries of the folder (not below it) whose names do not survive the file system's encoding
// both ways (bytes that are not UTF-8 on a UTF-8 system): Qt's listings leave them out, and a
// QString path cannot open them. Each with its name as far as it reads (the rest as �) and the
// path's bytes that open it. Such a file cannot be written back under its name.
struct Uneven
{
    QString name;
    QByteArray nativePath;
    bool folder = false;
};
[[nodiscard]] QList<Uneven> unevenNames(const QString &folder);

// A picture the user picked (a card's photo, a movement's picture): its bytes when it is a regular
// file of at most PictureLimit bytes that reads as an image; otherwise the reason.
inline constexpr qint64 PictureLimit = 32 * 1024 * 1024;
[[nodiscard]] Bytes picture(const QString &path);

// Whether a reader of its own (libcurl for an attachment) may open the path: empty when it is a
// regular file, otherwise the reason.
[[nodiscard]] QString check(const QString &path);

// Opens `file` (its name already set) for reading when it is a regular file; empty text, or the
// Greek reason and the file left closed.
[[nodiscard]] QString open(QFile &file);

// The reasons, for a caller's own checks and tests.
[[nodiscard]] QString tooLarge();

} // namespace OutsideFile
