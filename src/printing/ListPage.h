#pragma once

#include "printing/PrintGrid.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A list as a web page with the owner's letterhead, and as comma-separated text, made in one
// pass. Every text is escaped for the page and quoted for the text: a "<" or a comma in a card
// never loses text or adds columns.
namespace PrintGrid {

// The comma-separated text of the list last turned into a page (empty before the first).
extern QString gListCsv;

struct ListTexts
{
    // In UTF-8, as its file holds it: a list of 100,000 rows makes a page of some 50 MB.
    QByteArray page;
    QString csv;
    // Bytes of the page up to the end of the rows a preview shows.
    qsizetype previewEnd = 0;
    int previewRows = 0;
};

// Rows a preview lays out; the widget's table layout is far too slow for long lists (a
// thousand rows kept the program waiting some 400 ms).
inline constexpr int previewRowLimit = 250;

// The letterhead block that opens the page, from the owner's details in the settings.
[[nodiscard]] QString HtmlLetterhead();
// The same block from given texts.
[[nodiscard]] QString htmlLetterhead(const QString &name, const QString &address,
                                     const QString &phone, const QString &email);

// Page and text of the list under the letterhead; progress(value, maximum) at each row.
[[nodiscard]] ListTexts listTexts(const List &list, const QString &title, const QString &letterhead,
                                  const std::function<void(int, int)> &progress = {});

// The whole pass with the progress window showing: the page, with gListCsv refilled. A call
// made while a pass runs (the progress window lets events in) gives an empty page.
[[nodiscard]] ListTexts ListViewToHtml(const List &list, const QString &title);

// The page up to the rows a preview shows, closed, with a line saying how many rows it leaves
// out.
[[nodiscard]] QString previewPage(const ListTexts &texts, int allRows);
// The page as Qt's rich text reads it: the letterhead's "</br>", a line break to a browser, is
// nothing to Qt's text document, so it gets the start tag.
[[nodiscard]] QString forTextDocument(QString page);
// The page as a file: UTF-8, with its character set declared, ending in CR LF. Moving the
// page in spares a copy of it.
[[nodiscard]] QByteArray htmlFileBytes(QByteArray page);
// How the text is written: Windows-1253 with no byte-order mark, characters it lacks as "?",
// or UTF-8 with a byte-order mark (so editors on the old system still read it right).
enum class TextEncoding { Win1253, Utf8 };
// The text as a file, followed by CR LF.
[[nodiscard]] QByteArray csvFileBytes(const QString &csv, TextEncoding encoding);
// Windows-1253 when every character fits it, UTF-8 otherwise: nothing is lost.
[[nodiscard]] QByteArray csvFileBytes(const QString &csv);

// One field of the text: always in double quotes, inner quotes doubled, kept as typed.
[[nodiscard]] QString csvField(const QString &text);

} // namespace PrintGrid
