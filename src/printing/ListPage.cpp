/*
 * Builds a list two ways at once: an HTML page (letterhead, title, table) and a CSV text of the
 * same rows. ListPass takes the header, then the rows one by one. Each row goes to the page bytes
 * in UTF-8, and also to a preview for the first previewRowLimit rows. Its CSV line is kept in
 * ListCsv parts in the old code page until a character that page lacks turns every part to UTF-8.
 * ListViewToHtml runs a pass off the thread, streams the page to a staged file, writes the CSV and
 * commits both; a pass that reaches its end becomes gListCsv, whose rows row() and rowsOf() read
 * back through the row index.
 */
#include "printing/ListPage.h"

#include "kit/OffThread.h"
#include "platform/CodePage.h"
#include "platform/FileWrite.h"
#include "platform/Settings.h"

#include <QLocale>

#include <algorithm>
#include <optional>
#include <utility>

namespace PrintGrid {

// Held between passes; only ListViewToHtml's end callback sets it.
ListCsv gListCsv;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Nothing but white space (as trimmed() takes it), with no copy: a list's every cell is asked.
bool blank(QStringView text)
{
    // An empty text counts as blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// csvField() added to `to`, with no copy of the text.
void appendCsvField(QString &to, QStringView text)
{
    // Each quote is doubled and the whole text is wrapped in quotes, so a"b becomes "a""b".
    to += QLatin1Char('"');
    for (qsizetype from = 0;;) {
        const qsizetype quote = text.indexOf(QLatin1Char('"'), from);
        if (quote < 0) {
            to += text.mid(from);
            break;
        }
        // Copies up to and including the quote, then adds its double.
        to += text.mid(from, quote + 1 - from);
        to += QLatin1Char('"');
        from = quote + 1;
    }
    to += QLatin1Char('"');
}

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

QString setting(const char *key)
{
    return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
}

} // namespace

QString csvField(const QString &text)
{
    QString quoted;
    appendCsvField(quoted, text);
    return quoted;
}

QString htmlLetterhead(const QString &name, const QString &address, const QString &phone,
                       const QString &email)
{
    // Only the four texts are escaped; the markup around them is fixed.
    return crlf + QStringLiteral("<TABLE BORDER=0 WIDTH=100% bgcolor='#c0c0c0'><TR><TD>") +
           QStringLiteral("<FONT SIZE = +2 color='16744576'><center>") + crlf + html(name) +
           QStringLiteral("</FONT><FONT SIZE = +1 color='#000000'>") + QStringLiteral("</br>") +
           html(address) + QStringLiteral("</br>") + html(phone) + QStringLiteral("</br>") +
           html(email) + QStringLiteral("</FONT></center></FONT></TD></TR>") + crlf +
           QStringLiteral("</TABLE>") + crlf;
}

QString HtmlLetterhead()
{
    return htmlLetterhead(setting("Name"), setting("Address"), setting("Phone"), setting("Email"));
}

namespace {

// The page goes to its file in parts of about this size.
constexpr qsizetype PagePart = 256 * 1024;
// The text is kept in parts of about this size, each of whole rows: it grows with no copy of
// what it holds, and changes encoding a part at a time.
constexpr qsizetype TextPart = 1 << 20;

QByteArray win1253FromUtf8(const QByteArray &utf8)
{
    return CodePage::toWin1253(QString::fromUtf8(utf8));
}

QByteArray utf8FromWin1253(const QByteArray &win1253)
{
    return CodePage::fromWin1253(win1253).toUtf8();
}

} // namespace

QString ListCsv::text() const
{
    QString text;
    for (const QByteArray &part : m_parts)
        text += m_missing == 0 ? CodePage::fromWin1253(part) : QString::fromUtf8(part);
    return text;
}

QString ListCsv::appendTo(FileWrite::Staged &file, TextEncoding encoding) const
{
    QString error;
    // A byte order mark leads only UTF-8 output.
    if (encoding == TextEncoding::Utf8)
        error = file.append(QByteArrayLiteral("\xEF\xBB\xBF"));
    for (const QByteArray &part : m_parts) {
        // Checked before each part, so the first failed append ends the write and is returned.
        if (!error.isEmpty())
            return error;
        // Parts already in the asked encoding go as they are; the others are converted one part at
        // a time.
        if (encoding == fitting())
            error = file.append(part);
        else if (encoding == TextEncoding::Utf8)
            error = file.append(utf8FromWin1253(part));
        else
            error = file.append(win1253FromUtf8(part));
    }
    return error.isEmpty() ? file.append(QByteArrayLiteral("\r\n")) : error;
}

namespace {

// Past one quoted field at `p` (none before `end`): its text, undoubled, in `field`.
const char *fieldAt(const char *p, const char *end, QByteArray &field)
{
    // A field that does not start with a quote gives an empty field and leaves p where it was,
    // which ends rowAt's loop; a field that is never closed runs to end.
    field.clear();
    if (p == end || *p != '"')
        return p;
    for (++p; p < end; ++p) {
        if (*p == '"') {
            // A doubled quote inside the field stands for one quote.
            if (p + 1 < end && p[1] == '"') {
                field += '"';
                ++p;
                continue;
            }
            return p + 1;
        }
        field += *p;
    }
    return p;
}

// Past the row at `p`: its fields, when asked for, then its CR LF.
const char *rowAt(const char *p, const char *end, QByteArrayList *fields)
{
    QByteArray field;
    while (p < end && *p == '"') {
        p = fieldAt(p, end, field);
        if (fields)
            fields->append(field);
        if (p < end && *p == ',')
            ++p;
    }
    // Steps over the two bytes of CR LF, never past end.
    return p + 2 <= end ? p + 2 : end;
}

} // namespace

void ListCsv::index(qsizetype rows)
{
    // Each entry packs the part number into the high 32 bits and the row's byte offset into the
    // low 32 bits; a row at byte 100 of part 2 is (2 << 32) | 100.
    m_rowStart.clear();
    m_rowStart.reserve(rows);
    // The header line first, then the rows; every row lies whole in one part.
    bool header = true;
    for (qsizetype part = 0; part < m_parts.size() && m_rowStart.size() < rows; ++part) {
        const char *begin = m_parts.at(part).constData();
        const char *end = begin + m_parts.at(part).size();
        for (const char *p = begin; p < end && m_rowStart.size() < rows;) {
            // The first line of the first part is the header and gets no entry.
            if (!header)
                m_rowStart.append(quint64(part) << 32 | quint64(p - begin));
            header = false;
            p = rowAt(p, end, nullptr);
        }
    }
}

Row ListCsv::row(qsizetype i) const
{
    Row row;
    // An index out of range gives an empty Row.
    if (i < 0 || i >= rowCount())
        return row;
    const QByteArray &part = m_parts.at(qsizetype(m_rowStart.at(i) >> 32));
    QByteArrayList fields;
    rowAt(part.constData() + (m_rowStart.at(i) & 0xFFFFFFFFu), part.constData() + part.size(),
          &fields);
    for (const QByteArray &field : std::as_const(fields))
        row.texts.append(m_missing == 0 ? CodePage::fromWin1253(field) : QString::fromUtf8(field));
    // value() gives a null image when no icons were kept or the list is shorter than i.
    row.icon = m_icons.value(i);
    return row;
}

Rows rowsOf(std::shared_ptr<const ListCsv> text)
{
    const qsizetype n = text->rowCount();
    // The lambda holds the shared text, so the text lives as long as the Rows do.
    return {n, [text = std::move(text)](qsizetype i) { return text->row(i); }};
}

// Starts the page with a UTF-8 charset line, which matches out() writing UTF-8 bytes.
ListPass::ListPass(QVector<Column> columns, const QString &title, const QString &letterhead)
    : m_columns(std::move(columns))
    , m_page("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n")
{
    out(letterhead + crlf + QStringLiteral("<hr><br>") + crlf +
        QStringLiteral("<TABLE BORDER=1 WIDTH=100% bgcolor='#c0c0c0'><TR><TD><FONT SIZE = +1>") +
        crlf + html(title) + QStringLiteral("</FONT></TD></TR>") + crlf +
        QStringLiteral("</TABLE>") + crlf + QStringLiteral("<FONT SIZE = -3>") + crlf +
        QStringLiteral("<TABLE BORDER=1 WIDTH=100%>"));

    QStringList captions;
    for (const Column &column : std::as_const(m_columns))
        captions << column.text;
    // The captions go out as a header row, counted neither in m_rows nor in the row index.
    addRow(captions, true);
}

void ListPass::add(const QStringList &texts, const QImage &icon)
{
    // No icons are kept until the first non-null one arrives; the list is then padded with m_rows
    // null images so index i still matches row i, so a first icon on the fifth row pads 4.
    if (!icon.isNull() && m_csv.m_icons.isEmpty())
        m_csv.m_icons.resize(m_rows);
    if (!m_csv.m_icons.isEmpty())
        m_csv.m_icons.append(icon);
    // Counted before addRow, so out() sees this row's number and the preview holds rows 1 to
    // previewRowLimit.
    ++m_rows;
    addRow(texts, false);
}

void ListPass::addRow(const QStringList &texts, bool header)
{
    static const QString cellStart = crlf + QStringLiteral("<TD><FONT SIZE = -1>");
    static const QString small = QStringLiteral("<FONT SIZE = -2>");
    static const QString blankField = csvField(QStringLiteral(" "));
    // m_row and m_csvRow are reused for every row.
    QString &page = m_row;
    QString &csv = m_csvRow;
    page = crlf + (header ? QStringLiteral("<TR bgcolor='#c0c0c0'>") : QStringLiteral("<TR>"));
    csv.clear();
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        page += cellStart;
        if (c > 0)
            csv += QLatin1Char(',');
        // Texts missing at the end count as empty.
        const QString t = c < texts.size() ? texts.at(c) : QString();
        if (header && blank(t)) {
            page += QStringLiteral("<B>.<B>");
            csv += blankField;
        } else if (header) {
            page += QStringLiteral("<B><FONT SIZE = -1>") + html(t) + QStringLiteral("<B>");
            csv += csvField(t);
        } else if (c > 0 && blank(t)) {
            // A blank first cell stays empty; a blank later one is "." on the page.
            page += QLatin1Char('.');
            csv += blankField;
        } else {
            page += small;
            page += html(t);
            appendCsvField(csv, t);
        }
        page += QStringLiteral("</TD>");
    }
    page += crlf + QStringLiteral("</TR>");
    out(page);
    csv += crlf;
    keep(csv, !header);
}

void ListPass::keep(const QString &text, bool row)
{
    QByteArrayList &parts = m_csv.m_parts;
    // Kept in the old code page until a character it lacks arrives; then all of it in UTF-8,
    // where the rows kept so far start elsewhere.
    const qsizetype missing = CodePage::missingInWin1253(text);
    // Only the first text with a missing character switches the store to UTF-8. Earlier parts are
    // converted and their row offsets rebuilt, since UTF-8 moves them.
    if (missing > 0 && m_csv.m_missing == 0) {
        for (QByteArray &part : parts)
            part = utf8FromWin1253(part);
        m_csv.index(m_csv.rowCount());
    }
    // m_missing only grows, so the store never goes back to the code page.
    m_csv.m_missing += missing;
    // A new part starts only between rows, so a part may pass TextPart by one row; the reserve
    // leaves some room for that.
    if (parts.isEmpty() || parts.last().size() >= TextPart) {
        parts.append(QByteArray());
        parts.last().reserve(TextPart + 4096);
    }
    if (row)
        m_csv.m_rowStart.append(quint64(parts.size() - 1) << 32 | quint64(parts.last().size()));
    // Chosen after any switch, so this text itself is stored as UTF-8 once a character is missing.
    parts.last() += m_csv.m_missing == 0 ? CodePage::toWin1253(text) : text.toUtf8();
}

void ListPass::out(const QString &part)
{
    m_page += part.toUtf8();
    // The page always grows; the preview grows only up to previewRowLimit rows, and it also takes
    // the head markup and header sent while m_rows is 0.
    if (m_rows <= previewRowLimit)
        m_preview += part;
}

void ListPass::finish()
{
    const QString end = crlf + QStringLiteral("</TABLE></FONT>") + crlf;
    m_page += (end + QStringLiteral("<br><hr>")).toUtf8() + "\r\n";
    if (m_rows <= previewRowLimit) {
        m_preview += end + QStringLiteral("<br><hr>");
    } else {
        // The counts are written with Greek digit grouping.
        const QLocale greek(QLocale::Greek, QLocale::Greece);
        m_preview +=
            end + QStringLiteral("<p><i>Η προεπισκόπηση δείχνει τις πρώτες %1 από %2 γραμμές· η "
                                 "εκτύπωση και τα αρχεία έχουν όλη τη λίστα.</i></p>")
                      .arg(greek.toString(previewRowLimit), greek.toString(m_rows));
    }
    // Only the preview's </br> become <br>; the page keeps them as the letterhead wrote them.
    m_preview.replace(QStringLiteral("</br>"), QStringLiteral("<br>"), Qt::CaseInsensitive);
    // The text ends with an empty line.
    keep(crlf);
}

QByteArray ListPass::takePage()
{
    // Leaves the buffer empty, so each part of the page is written out once.
    return std::exchange(m_page, QByteArray());
}

ListCsv ListPass::takeCsv()
{
    return std::exchange(m_csv, ListCsv());
}

QString ListPass::preview() const
{
    return m_preview;
}

bool ListViewToHtml(QObject *owner, const QVector<Column> &columns, Rows rows, const QString &title,
                    const PassFiles &files, std::function<void(Pass &&)> finished)
{
    // Read here, once, and captured by value by the job.
    const QString letterhead = HtmlLetterhead();
    const QString heading = QStringLiteral("Δημιουργία HTML !!!");
    return OffThread::start(
        owner, {heading, true, {}},
        [columns, rows = std::move(rows), title, files, letterhead](OffThread::Job &job) -> Pass {
            Pass made;
            ListPass pass(columns, title, letterhead);
            const qsizetype n = rows.count;
            QString error;
            QString failedPath;
            // A failed folder sets error, and every later write and commit is then skipped, though
            // the rows are still read.
            if (!files.folder.isEmpty())
                if (error = FileWrite::makeFolder(files.folder); !error.isEmpty())
                    failedPath = files.folder;
            // Dropped unless committed: a stopped or failed pass leaves no file behind.
            std::optional<FileWrite::Staged> page;
            std::optional<FileWrite::Staged> text;
            if (!files.page.isEmpty())
                page.emplace(files.page);
            if (!files.text.isEmpty())
                text.emplace(files.text);
            // Takes the page bytes even after an error, so they do not pile up.
            const auto writeOut = [&] {
                const QByteArray part = pass.takePage();
                if (error.isEmpty() && page)
                    if (error = page->append(part); !error.isEmpty())
                        failedPath = files.page;
            };
            for (qsizetype i = 0; i < n; ++i) {
                // A stop returns an empty Pass, whose done stays false, so gListCsv is left as it
                // was.
                if (job.stopAsked())
                    return {};
                const Row row = rows.at(i);
                pass.add(row.texts, row.icon);
                // The page goes out whenever at least PagePart bytes are waiting.
                if (pass.pageWaiting() >= PagePart)
                    writeOut();
                job.progress(i + 1, n);
            }
            pass.finish();
            writeOut();
            made.text = pass.takeCsv();
            made.preview = pass.preview();
            if (error.isEmpty() && text)
                if (error = made.text.appendTo(*text, made.text.fitting()); !error.isEmpty())
                    failedPath = files.text;
            // The last point at which a stop still leaves no file and no change to gListCsv.
            if (job.stopAsked())
                return {};
            // From here the pass goes to its end: the files move into place one after the other.
            made.done = true;
            if (error.isEmpty() && page)
                if (error = page->commit(); !error.isEmpty())
                    failedPath = files.page;
            if (error.isEmpty() && text)
                if (error = text->commit(); !error.isEmpty())
                    failedPath = files.text;
            if (!error.isEmpty()) {
                // The first error and its file's path; the pass is still done, so its text still
                // becomes gListCsv.
                made.error = error;
                made.failedPath = failedPath;
            }
            return made;
        },
        [finished = std::move(finished)](const OffThread::Ended &, Pass made) {
            // Only a pass that reached done replaces gListCsv.
            if (made.done)
                gListCsv = made.text;
            finished(std::move(made));
        });
}

} // namespace PrintGrid
