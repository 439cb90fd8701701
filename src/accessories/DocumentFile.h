#pragma once

#include <QString>

class QTextDocument;
class RtfReader;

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

// Reads the file into document; reader keeps the pictures read and what the document could
// not hold. False when it cannot be read, after saying why in a box titled title (the default
// title when empty).
bool read(const QString &path, Rich rich, QTextDocument &document, RtfReader &reader,
          const QString &title = QString());

} // namespace DocumentFile
