#pragma once

#include "printing/PrintGrid.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QImage>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QObject;

namespace FileWrite {
class Staged;
}

// A list as a web page with the owner's letterhead, and as comma-separated text, made in one
// pass. Every text is escaped for the page and quoted for the text: a "<" or a comma in a card
// never loses text or adds columns.
namespace PrintGrid {

// How the text is written: Windows-1253 with no byte-order mark, characters it lacks as "?",
// or UTF-8 with a byte-order mark (so editors on the old system still read it right).
enum class TextEncoding { Win1253, Utf8 };

// The comma-separated text of a list, held as compactly as its file: in Windows-1253 (a byte a
// character) when every character fits it, in UTF-8 otherwise; in parts, so a long text is
// never copied whole. It is the one copy of the list a printout keeps: its rows are read back
// from it (every field is quoted, so none is lost), with the icons the rows had.
class ListCsv
{
public:
    void clear() { *this = ListCsv(); }
    // The rows under the header line, as the text holds them: a blank later cell as one space.
    [[nodiscard]] qsizetype rowCount() const { return m_rowStart.size(); }
    [[nodiscard]] Row row(qsizetype i) const;
    [[nodiscard]] bool isEmpty() const { return m_parts.isEmpty(); }
    [[nodiscard]] QString text() const;
    // How many characters Windows-1253 lacks (each would be written as "?").
    [[nodiscard]] qsizetype missingInWin1253() const { return m_missing; }
    // Windows-1253 when every character fits it, UTF-8 otherwise: nothing is lost.
    [[nodiscard]] TextEncoding fitting() const
    {
        return m_missing == 0 ? TextEncoding::Win1253 : TextEncoding::Utf8;
    }
    // The text as a file in the encoding, followed by CR LF, added to `file` a part at a
    // time; empty text or the Greek reason.
    [[nodiscard]] QString appendTo(FileWrite::Staged &file, TextEncoding encoding) const;

private:
    friend class ListPass;
    // Where each of the first `rows` rows starts, read anew from the parts (once they have
    // changed encoding).
    void index(qsizetype rows);

    QByteArrayList m_parts;      // whole rows each
    QVector<quint64> m_rowStart; // each row's part (high half) and its offset there (low half)
    QVector<QImage> m_icons;     // each row's, none when no row had one
    qsizetype m_missing = 0;
};

// The rows of the text, which they hold: a job reading them has them until it ends.
[[nodiscard]] Rows rowsOf(std::shared_ptr<const ListCsv> text);

// The comma-separated text of the list last turned into a page (empty before the first).
extern ListCsv gListCsv;

// Rows a preview lays out, at once on the window's thread: the widget lays a table out whole,
// some 0.5-0.9 ms a row as the window first shows (100 rows kept the program waiting 50-85 ms
// in one turn, beside the window's own first paint).
inline constexpr int previewRowLimit = 50;

// The letterhead block that opens the page, from the owner's details in the settings.
[[nodiscard]] QString HtmlLetterhead();
// The same block from given texts.
[[nodiscard]] QString htmlLetterhead(const QString &name, const QString &address,
                                     const QString &phone, const QString &email);

// One pass over a list, a row at a time, on any thread. The page comes as its file's bytes
// (UTF-8, its character set declared, ending in CR LF) in parts taken as they are made, so a
// long list's page (some 50 MB at 100,000 rows) is never held whole; the text is kept.
class ListPass
{
public:
    ListPass(QVector<Column> columns, const QString &title, const QString &letterhead);

    void add(const QStringList &texts, const QImage &icon = {});
    // Ends the page and the text; nothing is added after it.
    void finish();

    // The bytes of the page made since the last take, and how many wait.
    [[nodiscard]] QByteArray takePage();
    [[nodiscard]] qsizetype pageWaiting() const { return m_page.size(); }
    // The text, once finished.
    [[nodiscard]] ListCsv takeCsv();
    // The page up to the rows a preview shows, closed, with a line saying how many rows it
    // leaves out, once finished; as Qt's rich text reads it: the letterhead's "</br>", a line
    // break to a browser, is nothing to Qt's text document, so it gets the start tag.
    [[nodiscard]] QString preview() const;

private:
    void addRow(const QStringList &texts, bool header);
    // Adds to the text; a row's start is noted.
    void keep(const QString &text, bool row = false);
    void out(const QString &part);

    QVector<Column> m_columns;
    QByteArray m_page;
    QString m_preview;
    ListCsv m_csv;
    int m_rows = 0;
    QString m_row; // the page's and the text's part of a row, reused
    QString m_csvRow;
};

// Where a pass writes: the page's file and the text's (none when empty), and the folder that
// holds them, made when missing (when named).
struct PassFiles
{
    QString folder;
    QString page;
    QString text;
};

// What a pass made.
struct Pass
{
    // False when the user stopped it (or another pass was running): nothing was written, no
    // file changed, gListCsv is as it was.
    bool done = false;
    QString preview; // ListPass::preview()
    ListCsv text;
    // The first write that failed, and why; nothing after it was written.
    QString failedPath;
    QString error;
};

// The whole pass as a job (OffThread::start, "Δημιουργία HTML !!!", with "Ακύρωση"): the rows
// read as they are needed, the page written into its file as it is made, the text after it;
// both files are moved into place only once whole, the page's first. Returns at once; false
// when another job runs (nothing done, `finished` never told). `finished` gets what the pass
// made on the window's thread, unless `owner` has gone, after gListCsv is refilled (when
// done). `rows` must stay readable until then.
bool ListViewToHtml(QObject *owner, const QVector<Column> &columns, Rows rows, const QString &title,
                    const PassFiles &files, std::function<void(Pass &&)> finished);

// One field of the text: always in double quotes, inner quotes doubled, kept as typed.
[[nodiscard]] QString csvField(const QString &text);

} // namespace PrintGrid
