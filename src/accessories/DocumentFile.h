#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFont;
class QObject;
class QTextDocument;

// Opening a document the editor shows or a letter takes as its body: rich text (RTF), or
// plain text in UTF-8 (older files in the Greek Windows code page).
namespace DocumentFile {

// The open dialog's filter.
inline const QString Filter =
    QStringLiteral("RichText Files (*.rtf);;Text Files (*.txt);;All Files (*)");

// Which way the editor reads and writes a file: rich text when the name ends in "rtf" in any
// case.
[[nodiscard]] bool isRichTextName(const QString &path);

// How a file is known for rich text: by its name (the editor, which saves by name too), or by
// its first bytes (a letter's body).
enum class Rich { ByName, ByContent };

struct Opened
{
    // Belongs to the caller's thread, its undo history off; null when nothing was read.
    std::unique_ptr<QTextDocument> document;
    // What the file held that the document could not (RtfReader::dropped).
    QStringList dropped;
};

// Reads a regular file into a new document in `font`, as a job with its progress and Cancel:
// the document is made on the job's thread and handed to `then` on the caller's once whole
// (unless `owner` has gone). `then` is not called when the file cannot be read, after saying
// why in a box titled title (the default title when empty), or when the user stopped the
// reading, without a word. False when the reading did not start.
bool read(QObject *owner, const QString &path, Rich rich, const QFont &font,
          std::function<void(Opened)> then, const QString &title = QString());

} // namespace DocumentFile
